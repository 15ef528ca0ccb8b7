// SPDX-License-Identifier: MIT
// An exact model of rounding to nearest with ties away from zero, built from
// the value of the word rather than from the routine's steps: the magnitude is
// M * 2^q, the half is added as an integer, and the range is checked against
// the result type's limits themselves.  No floating-point operation is used,
// so the model is the same in every rounding mode.
#ifndef LROUNDF_TESTS_REFERENCE_H
#define LROUNDF_TESTS_REFERENCE_H

#include <cstdint>
#include <limits>

namespace reference {

template <class Long>
Long rounded(std::uint32_t w) {
  constexpr Long lo = std::numeric_limits<Long>::min();
  constexpr Long hi = std::numeric_limits<Long>::max();
  const bool negative = (w >> 31) != 0;
  const std::uint32_t biased = (w >> 23) & 0xFF;
  const std::uint64_t fraction = w & 0x7FFFFF;
  if (biased == 0xFF)  // infinities and NaNs
    return negative ? lo : hi;

  // Subnormals have no implicit bit and the exponent of the smallest normal.
  const std::uint64_t M = biased ? fraction | 0x800000 : fraction;
  const int q = (biased ? static_cast<int>(biased) : 1) - 150;

  // n = floor(M * 2^q + 1/2), or "too large" when it cannot fit 64 bits.
  constexpr std::uint64_t too_large = ~std::uint64_t{0};
  std::uint64_t n;
  if (q >= 0)
    n = q <= 40 ? M << q : too_large;  // M < 2^24
  else if (q < -25)
    n = 0;  // M * 2^q < 2^-2
  else
    n = (M + (std::uint64_t{1} << (-q - 1))) >> -q;

  const std::uint64_t limit = std::uint64_t{1} << (std::numeric_limits<Long>::digits);  // |lo|
  if (negative)
    return n >= limit ? lo : static_cast<Long>(-static_cast<Long>(n));
  return n >= limit ? hi : static_cast<Long>(n);
}

}  // namespace reference

#endif
