// SPDX-License-Identifier: MIT
// The cases that matter, each class of input and its boundaries, with the
// results read off the words by hand for a 32-bit and a 64-bit result.  Each
// row stands for x and -x.  Freestanding: the bare-metal runner shares it.
#ifndef LROUNDF_TESTS_TABLE_H
#define LROUNDF_TESTS_TABLE_H

#include <cstdint>
#include <limits>

#include "binary32.h"

namespace table {

struct Row {
  std::uint32_t word;  // x, non-negative
  std::int64_t r32, r64;
};

constexpr std::int64_t i32max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();

// One row a line, aligned.
// clang-format off
constexpr Row rows[] = {
    // small
    {0x00000000, 0, 0},                        // +0
    {0x00000001, 0, 0},                        // smallest subnormal
    {0x007FFFFF, 0, 0},                        // largest subnormal
    {0x00800000, 0, 0},                        // smallest normal
    {0x3EFFFFFF, 0, 0},                        // 0x1.fffffep-2, 0.5 - 2^-25
    // adjusted
    {0x3F000000, 1, 1},                        // 0.5
    {0x3F000001, 1, 1},                        // 0.5 + 2^-24
    {0x3F7FFFFF, 1, 1},                        // 1 - 2^-24
    {0x3F800000, 1, 1},                        // 1
    {0x3FBFFFFF, 1, 1},                        // 1.5 - 2^-23
    {0x3FC00000, 2, 2},                        // 1.5
    {0x40200000, 3, 3},                        // 2.5, not 2
    {0x405F5C29, 3, 3},                        // 3.49
    {0x40600000, 4, 4},                        // 3.5
    {0x4A800001, 4194305, 4194305},            // 2^22 + 0.5
    {0x4AFFFFFF, 8388608, 8388608},            // 2^23 - 0.5, sum reaches 2^23
    // integral
    {0x4B000000, 8388608, 8388608},            // 2^23
    {0x4B000001, 8388609, 8388609},            // 2^23 + 1
    {0x4B7FFFFF, 16777215, 16777215},          // 2^24 - 1
    {0x4EFFFFFF, 2147483520, 2147483520},      // 2^31 - 128, the largest below 2^31
    // saturated with 32 bits, integral with 64
    {0x4F000000, i32max, 2147483648},          // 2^31
    {0x4F800000, i32max, 4294967296},          // 2^32
    {0x4F32D05E, i32max, 3000000000},          // 3e9
    {0x5EFFFFFF, i32max, 9223371487098961920}, // 2^63 - 2^39
    // saturated
    {0x5F000000, i32max, i64max},              // 2^63
    {0x7F7FFFFF, i32max, i64max},              // largest finite
    {0x7F800000, i32max, i64max},              // infinity
    {0x7FC00000, i32max, i64max},              // quiet NaN
    {0x7FA00000, i32max, i64max},              // signalling NaN
    {0x7FFFFFFF, i32max, i64max},              // NaN, all payload bits
};
// clang-format on

template <class Int>
struct Case {
  std::uint32_t word;
  Int expected;
};

// x and -x of a row, for a result of Int's width: the negative gives the
// negated result, except that a saturated maximum becomes the minimum.
template <class Int>
struct BothSigns {
  Case<Int> cases[2];
  const Case<Int>* begin() const { return cases; }
  const Case<Int>* end() const { return cases + 2; }
};

template <class Int>
constexpr BothSigns<Int> both_signs(const Row& row) {
  static_assert(sizeof(Int) == sizeof(std::int32_t) || sizeof(Int) == sizeof(std::int64_t));
  const std::int64_t r = sizeof(Int) == sizeof(std::int32_t) ? row.r32 : row.r64;
  const Int negated = r == std::numeric_limits<Int>::max() ? std::numeric_limits<Int>::min() : static_cast<Int>(-r);
  return {{{row.word, static_cast<Int>(r)}, {row.word | binary32::sign_mask, negated}}};
}

}  // namespace table

#endif
