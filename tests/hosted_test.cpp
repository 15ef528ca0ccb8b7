// SPDX-License-Identifier: MIT
// The tests that need an operating system or the core compiled beside them:
// the table for the core with a 32-bit result, which copy of the routine the
// checks call, and the runner's result line and statuses.  The checks shared
// with the board are in checks/.
#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checks/checks.h"
#include "checks/runner.h"
#include "line.h"
#include "lroundf_core.h"
#include "support.h"
#include "table.h"

namespace {

using binary32::class_of;
using support::describe;
using table::rows;

// A row's x and -x, each through round, a function of the word.
template <class Int, class Round>
void expect_both_signs(const table::Row& row, Round round) {
  for (const auto& c : table::both_signs<Int>(row))
    EXPECT_EQ(round(c.word), c.expected) << binary32::name_of(class_of<Int>(c.word)) << " " << describe(c.word);
}

// The core with a 32-bit result, in both classification forms.
template <lroundf_core::Classify classify>
void expect_core32(const table::Row& row) {
  expect_both_signs<std::int32_t>(row, [](std::uint32_t w) {
    volatile std::uint32_t opaque = w;  // the core is inline: keep it from being folded
    return lroundf_core::round_to_nearest<std::int32_t, classify>(binary32::float_of(opaque));
  });
}

TEST(Core32, TableInBothForms) {
  for (const table::Row& row : rows) {
    expect_core32<lroundf_core::Classify::by_word>(row);
    expect_core32<lroundf_core::Classify::by_exponent>(row);
  }
}

// The checks call through support::routine.  It must land in this program's
// own copy of the routine, not in a shared C library that defines the same
// name, and the test must fail otherwise.
void anchor() {}

TEST(Linkage, RoutineIsThisProgramsOwn) {
  Dl_info routine_info{};
  Dl_info program_info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(support::routine), &routine_info), 0);
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&anchor), &program_info), 0);
  EXPECT_EQ(routine_info.dli_fbase, program_info.dli_fbase) << "lroundf resolved into " << routine_info.dli_fname;
}

// A script reads the result line: the strings must come out escaped, and a
// count past 32 bits whole.
std::string written;
void keep(const char* text) { written += text; }

TEST(ResultLine, EscapesAndCounts) {
  written.clear();
  text::Json(keep).string("s", "q\"b\\n\nt\tc\x01.").number("words", std::uint64_t{1} << 32).null("x").end();
  EXPECT_EQ(written, R"({"s": "q\"b\\n\u000at\u0009c\u0001.", "words": 4294967296, "x": null})"
                     "\n");
}

class Quiet final : public checks::Report {
  void show(Kind, const char*) override {}
};

TEST(ResultLine, KeysInOrder) {
  Quiet report;
  report.scope().set_mode(checks::Mode::upward);
  report.scope().set_range(0x00000000, 0xffffffff);
  report.scope().classes = checks::Scope::Classes::adjusted;
  report.scope().words = std::uint64_t{1} << 32;
  report.note("one");
  report.note("two");
  written.clear();
  checks::result(keep, checks::Verdict::failed, "3 wrong", &report);
  EXPECT_EQ(written, R"({"verdict": "failed", "reason": "3 wrong", "mode": "upward", "first": "0x00000000", )"
                     R"("last": "0xffffffff", "classes": "adjusted", "words": 4294967296, )"
                     R"("applies": true, "notes": "one; two"})"
                     "\n");
  written.clear();
  checks::result(keep, checks::Verdict::skipped, "why", nullptr);
  EXPECT_EQ(written, R"({"verdict": "skipped", "reason": "why", "mode": null, "first": null, "last": null, )"
                     R"("classes": null, "words": 0, "applies": true, "notes": null})"
                     "\n");
  Quiet cannot;
  cannot.not_applicable("no such register");
  written.clear();
  checks::result(keep, checks::Verdict::skipped, cannot.skipped(), &cannot);
  EXPECT_EQ(written, R"({"verdict": "skipped", "reason": "no such register", "mode": null, "first": null, )"
                     R"("last": null, "classes": null, "words": 0, "applies": false, "notes": null})"
                     "\n");
}

// The runner over the suite of checks/verdicts.cpp, one check of each
// verdict and one that does not apply: what it prints, on every platform,
// and the status it returns.
class Untouched final : public checks::Platform {
 public:
  const char* set_rounding(checks::Mode) override { return "untouched"; }
  bool has_status_register() override { return false; }
  void clear_flags() override {}
  unsigned raised_flags(bool) override { return 0; }
  void raise_flags() override {}
  const char* start_preempting(Interrupted) override { return "untouched"; }
  void stop_preempting() override {}
};

int run(std::vector<std::string> command) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& argument : command)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  Untouched platform;
  written.clear();
  return checks::run_check(static_cast<int>(command.size()), argv.data(), platform, keep);
}

std::string last_line() {
  const std::size_t start = written.rfind('\n', written.size() - 2);
  return written.substr(start == std::string::npos ? 0 : start + 1);
}

TEST(ResultLine, RunnerPrintsAndReturns) {
  EXPECT_EQ(run({"program", "passes", "a", "b"}), 0);
  EXPECT_EQ(written,
            "given 2\npasses: passed\n"
            R"({"verdict": "passed", "reason": null, "mode": null, "first": null, "last": null, )"
            R"("classes": null, "words": 0, "applies": true, "notes": "given 2"})"
            "\n");

  EXPECT_EQ(run({"program", "fails"}), 1);
  EXPECT_EQ(written.find("wrong 0\n"), 0u);
  EXPECT_EQ(written.find("wrong 20\n"), std::string::npos) << "only the first 20 are shown";
  EXPECT_NE(written.find("\nthe first 20 shown\nfails: FAILED, 21 wrong\n"), std::string::npos) << written;
  EXPECT_EQ(last_line().find(R"({"verdict": "failed", "reason": "21 wrong", )"), 0u) << written;

  EXPECT_EQ(run({"program", "skips"}), 0);
  EXPECT_EQ(written.find("skips: SKIPPED: why\n"), 0u) << written;
  EXPECT_EQ(last_line().find(R"({"verdict": "skipped", "reason": "why", )"), 0u) << written;
  EXPECT_NE(last_line().find(R"("applies": true, )"), std::string::npos) << "a skip alone still applies";

  EXPECT_EQ(run({"program", "does_not_apply"}), 0);
  EXPECT_EQ(written.find("does_not_apply: SKIPPED: cannot here\n"), 0u) << written;
  EXPECT_EQ(last_line().find(R"({"verdict": "skipped", "reason": "cannot here", )"), 0u) << written;
  EXPECT_NE(last_line().find(R"("applies": false, )"), std::string::npos) << written;

  EXPECT_EQ(run({"program", "nothing"}), 2);
  EXPECT_EQ(written.find("no check nothing in this program\n"
                         "the checks of this program: passes, fails, skips, does_not_apply\n"),
            0u)
      << written;
  EXPECT_EQ(last_line().find(R"({"verdict": "failed", "reason": "no check nothing in this program", )"), 0u) << written;

  EXPECT_EQ(run({"program"}), 2);
  EXPECT_EQ(last_line().find(R"({"verdict": "failed", "reason": "no check named", )"), 0u) << written;
}

}  // namespace
