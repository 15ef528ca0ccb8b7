// SPDX-License-Identifier: MIT
// What every test of the routine shares: the routine reached through a
// pointer the compiler cannot see through, the float words, and the rounding
// modes with a check that each really takes effect.
#ifndef LROUNDF_TESTS_SUPPORT_H
#define LROUNDF_TESTS_SUPPORT_H

#include <bit>
#include <cfenv>
#include <cstdint>
#include <string>

#include "lroundf.h"

namespace support {

// Every call goes through this pointer: a direct call with a constant
// argument may be folded by the compiler as the builtin of the same name.
extern long (*volatile routine)(float) noexcept;

inline long call(float x) { return routine(x); }
inline float from_word(std::uint32_t w) { return std::bit_cast<float>(w); }
inline std::uint32_t word(float x) { return std::bit_cast<std::uint32_t>(x); }

struct Mode {
  int value;
  const char* name;
};
inline constexpr Mode modes[] = {
    {FE_TONEAREST, "to_nearest"},
    {FE_UPWARD, "upward"},
    {FE_DOWNWARD, "downward"},
    {FE_TOWARDZERO, "toward_zero"},
};

// Sets the mode in the calling thread and tells whether the arithmetic then
// honours it: 1 + 0.75 ulp and its negative round differently in each mode.
bool set_mode(const Mode& mode);

// Whether the arithmetic records the inexact flag at all.
bool arithmetic_raises_inexact();

std::string describe(std::uint32_t w);  // "0x40200000 (0x1.4p+1)"

}  // namespace support

#endif
