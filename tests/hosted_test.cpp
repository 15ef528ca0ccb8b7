// SPDX-License-Identifier: MIT
// The tests that need an operating system or the core compiled beside them:
// the table for the core with a 32-bit result and which copy of the routine
// the checks call.  The checks shared with the board are in checks/.
#include <dlfcn.h>

#include <cstdint>

#include <gtest/gtest.h>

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

}  // namespace
