// SPDX-License-Identifier: MIT
// A suite of one check of each verdict, and one that does not apply, for the
// test of the runner itself (hosted_test.cpp), built as the checks are.
#include "checks/checks.h"

namespace checks {
namespace {

void passes(Report& report, Platform&, Arguments arguments) { report.note(Line() << "given " << arguments.count); }

// One more than is shown.
void fails(Report& report, Platform&, Arguments) {
  for (long i = 0; i <= Report::shown_at_most; ++i)
    report.fail(Line() << "wrong " << i);
}

void skips(Report& report, Platform&, Arguments) { report.skip("why"); }

void does_not_apply(Report& report, Platform&, Arguments) { report.not_applicable("cannot here"); }

constexpr Check listed[] = {{"passes", passes}, {"fails", fails}, {"skips", skips}, {"does_not_apply", does_not_apply}};

}  // namespace

const Suite suite{listed, sizeof listed / sizeof *listed};

}  // namespace checks
