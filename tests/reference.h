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

#include "binary32.h"

namespace reference {

template <class Int>
constexpr Int rounded(std::uint32_t w) {
  using namespace binary32;
  constexpr Int lo = std::numeric_limits<Int>::min();
  constexpr Int hi = std::numeric_limits<Int>::max();
  const bool negative = sign_of(w) != 0;
  const std::uint32_t biased = biased_exponent_of(w);
  const std::uint64_t fraction = w & fraction_mask;
  if (biased == exponent_mask >> fraction_bits)  // infinities and NaNs
    return negative ? lo : hi;

  // Subnormals have no implicit bit and the exponent of the smallest normal.
  // The value is M * 2^q.
  const std::uint64_t M = biased ? fraction | implicit_bit : fraction;
  const int q = (biased ? static_cast<int>(biased) : 1) - exponent_bias - fraction_bits;

  // n = floor(M * 2^q + 1/2), or "too large" when it cannot fit 64 bits.
  constexpr std::uint64_t too_large = ~std::uint64_t{0};
  std::uint64_t n;
  if (q >= 0)
    n = q <= 40 ? M << q : too_large;  // M < 2^24
  else if (q < -25)
    n = 0;  // M * 2^q < 2^-2
  else
    n = (M + (std::uint64_t{1} << (-q - 1))) >> -q;

  const std::uint64_t limit = std::uint64_t{1} << (std::numeric_limits<Int>::digits);  // |lo|
  if (negative)
    return n >= limit ? lo : static_cast<Int>(-static_cast<Int>(n));
  return n >= limit ? hi : static_cast<Int>(n);
}

// The model over a block of 2^16 words, which share their sign and exponent.
// Rounding is monotone in the magnitude: equal results at both ends are the
// result throughout, which spares the model on the small and saturated
// classes.
template <class Int>
class Block {
 public:
  static constexpr int bits = 16;
  explicit constexpr Block(std::uint32_t block)
      : low_(rounded<Int>(block << bits)), uniform_(low_ == rounded<Int>(block << bits | ((1u << bits) - 1))) {}
  constexpr Int operator()(std::uint32_t w) const { return uniform_ ? low_ : rounded<Int>(w); }

 private:
  Int low_;
  bool uniform_;
};

}  // namespace reference

#endif
