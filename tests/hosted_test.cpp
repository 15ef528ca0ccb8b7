// SPDX-License-Identifier: MIT
// The tests that need an operating system or the core compiled beside them:
// the table for the core with a 32-bit result, which copy of the routine the
// checks call, and the floating-point status.  The checks shared with the
// board are in checks/.
#include <dlfcn.h>

#include <cfenv>
#include <cstdint>

#include <gtest/gtest.h>

#include "lroundf_core.h"
#include "support.h"
#include "table.h"

namespace {

using binary32::Class;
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

// -- Floating-point status --------------------------------------------------

int raised_by(std::uint32_t w) {
  std::feclearexcept(FE_ALL_EXCEPT);
  (void)support::call_word(w);
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  return raised;
}

TEST(Status, OnlyTheAdjustedClassMayRaiseInexact) {
  if (!support::arithmetic_raises_inexact())
    GTEST_SKIP() << "this arithmetic records no exception flags";
  for (const table::Row& row : rows) {
    for (const auto& c : table::both_signs<long>(row)) {
      const Class klass = class_of<long>(c.word);
      const int allowed = klass == Class::adjusted ? FE_INEXACT : 0;
      EXPECT_EQ(raised_by(c.word) & ~allowed, 0) << binary32::name_of(klass) << " " << describe(c.word);
    }
  }
}

TEST(Status, InexactOnlyWhenTheNarrowingRounds) {
  if (!support::arithmetic_raises_inexact())
    GTEST_SKIP() << "this arithmetic records no exception flags";
  EXPECT_EQ(raised_by(0x3F7FFFFF), FE_INEXACT);  // 1.5 - 2^-24 needs 25 bits
  EXPECT_EQ(raised_by(0xBF7FFFFF), FE_INEXACT);
  EXPECT_EQ(raised_by(0x40200000), 0);  // 2.5 + 0.5 = 3
  EXPECT_EQ(raised_by(0xC0200000), 0);
}

TEST(Status, FlagsRaisedBeforeACallStayRaised) {
  for (std::uint32_t w : {0x00000000u, 0x3F000000u, 0xBF7FFFFFu, 0x4B000001u, 0x7FA00000u, 0xFF800000u}) {
    std::feraiseexcept(FE_ALL_EXCEPT);
    (void)support::call_word(w);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_ALL_EXCEPT) << describe(w);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

}  // namespace
