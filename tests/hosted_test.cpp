// SPDX-License-Identifier: MIT
// The tests that need an operating system or the core compiled beside them:
// the table for the core with a 32-bit result, which copy of the routine the
// checks call, and the runners' result line.  The checks shared with the
// board are in checks/.
#include <dlfcn.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "checks/checks.h"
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
  report.scope().core32 = checks::Scope::Core32::checked;
  report.scope().words = std::uint64_t{1} << 32;
  report.note("one");
  report.note("two");
  written.clear();
  checks::result(keep, checks::Verdict::failed, "3 wrong", &report);
  EXPECT_EQ(written, R"({"verdict": "failed", "reason": "3 wrong", "mode": "upward", "first": "0x00000000", )"
                     R"("last": "0xffffffff", "classes": "adjusted", "words": 4294967296, "core32": true, )"
                     R"("notes": "one; two"})"
                     "\n");
  written.clear();
  checks::result(keep, checks::Verdict::skipped, "why", nullptr);
  EXPECT_EQ(written, R"({"verdict": "skipped", "reason": "why", "mode": null, "first": null, "last": null, )"
                     R"("classes": null, "words": 0, "core32": null, "notes": null})"
                     "\n");
}

}  // namespace
