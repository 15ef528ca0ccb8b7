// SPDX-License-Identifier: MIT
// The cases that matter, each class of input and its boundaries, checked
// exactly for the routine (host long) and for the core with a 32-bit result.
#include <dlfcn.h>

#include <cfenv>
#include <climits>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "lroundf_core.h"
#include "reference.h"
#include "support.h"

namespace {

using support::call;
using support::from_word;

constexpr std::int64_t i32max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();

// One row covers x and -x: the negative gives the negated result, except that
// a saturated maximum becomes the minimum.
struct Row {
  const char* label;  // the class the routine settles x in
  std::uint32_t word;
  std::int64_t r32, r64;
};

// One row a line, aligned.
// clang-format off
constexpr Row rows[] = {
    {"small", 0x00000000, 0, 0},                       // +0
    {"small", 0x00000001, 0, 0},                       // smallest subnormal
    {"small", 0x007FFFFF, 0, 0},                       // largest subnormal
    {"small", 0x00800000, 0, 0},                       // smallest normal
    {"small", 0x3EFFFFFF, 0, 0},                       // 0x1.fffffep-2, 0.5 - 2^-25
    {"adjusted", 0x3F000000, 1, 1},                    // 0.5
    {"adjusted", 0x3F000001, 1, 1},                    // 0.5 + 2^-24
    {"adjusted", 0x3F7FFFFF, 1, 1},                    // 1 - 2^-24
    {"adjusted", 0x3F800000, 1, 1},                    // 1
    {"adjusted", 0x3FBFFFFF, 1, 1},                    // 1.5 - 2^-23
    {"adjusted", 0x3FC00000, 2, 2},                    // 1.5
    {"adjusted", 0x40200000, 3, 3},                    // 2.5, not 2
    {"adjusted", 0x405F5C29, 3, 3},                    // 3.49
    {"adjusted", 0x40600000, 4, 4},                    // 3.5
    {"adjusted", 0x4A800001, 4194305, 4194305},        // 2^22 + 0.5
    {"adjusted", 0x4AFFFFFF, 8388608, 8388608},        // 2^23 - 0.5, sum reaches 2^23
    {"integral", 0x4B000000, 8388608, 8388608},        // 2^23
    {"integral", 0x4B000001, 8388609, 8388609},        // 2^23 + 1
    {"integral", 0x4B7FFFFF, 16777215, 16777215},      // 2^24 - 1
    {"integral", 0x4EFFFFFF, 2147483520, 2147483520},  // 2^31 - 128, the largest below 2^31
    {"saturated/integral", 0x4F000000, i32max, 2147483648},                // 2^31
    {"saturated/integral", 0x4F800000, i32max, 4294967296},                // 2^32
    {"saturated/integral", 0x4F32D05E, i32max, 3000000000},                // 3e9
    {"saturated/integral", 0x5EFFFFFF, i32max, 9223371487098961920},       // 2^63 - 2^39
    {"saturated", 0x5F000000, i32max, i64max},         // 2^63
    {"saturated", 0x7F7FFFFF, i32max, i64max},         // largest finite
    {"saturated", 0x7F800000, i32max, i64max},         // infinity
    {"saturated", 0x7FC00000, i32max, i64max},         // quiet NaN
    {"saturated", 0x7FA00000, i32max, i64max},         // signalling NaN
    {"saturated", 0x7FFFFFFF, i32max, i64max},         // NaN, all payload bits
};
// clang-format on

template <class Long>
Long mirrored(std::int64_t r) {
  return r == std::numeric_limits<Long>::max() ? std::numeric_limits<Long>::min() : static_cast<Long>(-r);
}

TEST(Table, HostLongAndBothSigns) {
  static_assert(sizeof(long) == sizeof(std::int64_t) || sizeof(long) == sizeof(std::int32_t));
  for (const Row& row : rows) {
    const std::int64_t r = sizeof(long) == 8 ? row.r64 : row.r32;
    const std::uint32_t neg = row.word | 0x80000000;
    EXPECT_EQ(call(from_word(row.word)), static_cast<long>(r)) << row.label << " " << support::describe(row.word);
    EXPECT_EQ(call(from_word(neg)), mirrored<long>(r)) << row.label << " " << support::describe(neg);
  }
}

TEST(Table, ThirtyTwoBitResult) {
  for (const Row& row : rows) {
    volatile std::uint32_t w = row.word;
    const std::uint32_t neg = row.word | 0x80000000;
    EXPECT_EQ(lroundf_core::round_to_nearest<std::int32_t>(from_word(w)), row.r32)
        << row.label << " " << support::describe(row.word);
    w = neg;
    EXPECT_EQ(lroundf_core::round_to_nearest<std::int32_t>(from_word(w)), mirrored<std::int32_t>(row.r32))
        << row.label << " " << support::describe(neg);
  }
}

// The table's values come from reading the words by hand; the model the
// sweeps trust must agree with them.
TEST(Table, ModelAgrees) {
  for (const Row& row : rows) {
    EXPECT_EQ(reference::rounded<std::int32_t>(row.word), row.r32) << support::describe(row.word);
    EXPECT_EQ(reference::rounded<std::int64_t>(row.word), row.r64) << support::describe(row.word);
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
  (void)call(from_word(w));
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  return raised;
}

TEST(Status, OnlyTheAdjustedClassMayRaiseInexact) {
  for (const Row& row : rows) {
    for (std::uint32_t w : {row.word, row.word | 0x80000000}) {
      const int allowed = std::string(row.label) == "adjusted" ? FE_INEXACT : 0;
      EXPECT_EQ(raised_by(w) & ~allowed, 0) << row.label << " " << support::describe(w);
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
    (void)call(from_word(w));
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_ALL_EXCEPT) << support::describe(w);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

// -- Rounding modes ---------------------------------------------------------

class Modes : public ::testing::TestWithParam<support::Mode> {
 protected:
  void TearDown() override { std::fesetround(FE_TONEAREST); }
};

TEST_P(Modes, TableHoldsInEveryMode) {
  if (!support::set_mode(GetParam()))
    GTEST_SKIP() << GetParam().name << " does not take effect in this arithmetic";
  for (const Row& row : rows) {
    const std::int64_t r = sizeof(long) == 8 ? row.r64 : row.r32;
    EXPECT_EQ(call(from_word(row.word)), static_cast<long>(r)) << support::describe(row.word);
    EXPECT_EQ(call(from_word(row.word | 0x80000000)), mirrored<long>(r)) << support::describe(row.word | 0x80000000);
  }
}

INSTANTIATE_TEST_SUITE_P(All, Modes, ::testing::ValuesIn(support::modes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
