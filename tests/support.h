// SPDX-License-Identifier: MIT
// What every hosted test of the routine shares: the routine reached through a
// pointer the compiler cannot see through, a word's description, and the
// rounding modes with a check that each really takes effect.
#ifndef LROUNDF_TESTS_SUPPORT_H
#define LROUNDF_TESTS_SUPPORT_H

#include <cfenv>
#include <cstdint>
#include <ostream>
#include <string>

#include "binary32.h"
#include "lroundf.h"

namespace support {

// Every call goes through this pointer: a direct call with a constant
// argument may be folded by the compiler as the builtin of the same name.
extern long (*volatile routine)(float) noexcept;

inline long call_word(std::uint32_t w) { return routine(binary32::float_of(w)); }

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
// How GoogleTest names a mode in a failure.
inline void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// Sets a rounding mode in the calling thread for the guard's lifetime, and
// tells whether the arithmetic then honours it (1 + 0.75 ulp and its negative
// round differently in each mode).  Round to nearest is back on leaving.
class RoundingMode {
 public:
  explicit RoundingMode(const Mode& mode);
  ~RoundingMode() { std::fesetround(FE_TONEAREST); }
  RoundingMode(const RoundingMode&) = delete;
  RoundingMode& operator=(const RoundingMode&) = delete;
  bool honoured() const { return honoured_; }

 private:
  bool honoured_;
};

// Whether the arithmetic records the inexact flag at all.
bool arithmetic_raises_inexact();

std::string describe(std::uint32_t w);  // "0x40200000 (0x1.4p+1)"

}  // namespace support

#endif
