// SPDX-License-Identifier: MIT
// The cases that matter, each class of input and its boundaries, checked
// exactly for the routine (host long) and for the core with a 32-bit result.
#include <dlfcn.h>

#include <cfenv>
#include <cstdint>

#include <gtest/gtest.h>

#include "lroundf_core.h"
#include "reference.h"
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

TEST(Table, HostLongAndBothSigns) {
  for (const table::Row& row : rows)
    expect_both_signs<long>(row, support::call_word);
}

// The core with a 32-bit result, in both classification forms.
template <lroundf_core::Classify classify>
void expect_core32(const table::Row& row) {
  expect_both_signs<std::int32_t>(row, [](std::uint32_t w) {
    volatile std::uint32_t opaque = w;  // the core is inline: keep it from being folded
    return lroundf_core::round_to_nearest<std::int32_t, classify>(binary32::float_of(opaque));
  });
}

TEST(Table, ThirtyTwoBitResult) {
  for (const table::Row& row : rows) {
    expect_core32<lroundf_core::Classify::by_word>(row);
    expect_core32<lroundf_core::Classify::by_exponent>(row);
  }
}

// The table's values come from reading the words by hand; the model the
// sweeps trust must agree with them.
TEST(Table, ModelAgrees) {
  for (const table::Row& row : rows) {
    EXPECT_EQ(reference::rounded<std::int32_t>(row.word), row.r32) << describe(row.word);
    EXPECT_EQ(reference::rounded<std::int64_t>(row.word), row.r64) << describe(row.word);
  }
}

// All the above goes through support::routine.  It must land in this program's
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

// -- Rounding modes ---------------------------------------------------------

class Modes : public ::testing::TestWithParam<support::Mode> {};

TEST_P(Modes, TableHoldsInEveryMode) {
  const support::RoundingMode mode(GetParam());
  if (!mode.honoured())
    GTEST_SKIP() << GetParam().name << " does not take effect in this arithmetic";
  for (const table::Row& row : rows)
    expect_both_signs<long>(row, support::call_word);
}

INSTANTIATE_TEST_SUITE_P(All, Modes, ::testing::ValuesIn(support::modes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
