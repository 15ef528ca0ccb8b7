// SPDX-License-Identifier: MIT
// An exact model of rounding to nearest with ties away from zero, built from
// the value of the word rather than from the routine's steps: the magnitude is
// M * 2^q, the half is added as an integer in the result's own width, and the
// range is checked against the result type's limits themselves.  No floating-point operation is used,
// so the model is the same in every rounding mode.
#ifndef LROUNDF_TESTS_REFERENCE_H
#define LROUNDF_TESTS_REFERENCE_H

#include <cstdint>
#include <limits>
#include <type_traits>

#include "binary32.h"

namespace reference {

template <class Int>
constexpr Int rounded(std::uint32_t w) {
  using namespace binary32;
  using Unsigned = std::make_unsigned_t<Int>;
  constexpr int width = std::numeric_limits<Unsigned>::digits;
  constexpr Int lo = std::numeric_limits<Int>::min();
  constexpr Int hi = std::numeric_limits<Int>::max();
  constexpr Unsigned limit = Unsigned{1} << (width - 1);  // |lo|
  const bool negative = sign_of(w) != 0;
  const std::uint32_t biased = biased_exponent_of(w);
  const Unsigned fraction = w & fraction_mask;
  if (biased == exponent_mask >> fraction_bits)  // infinities and NaNs
    return negative ? lo : hi;

  // Subnormals have no implicit bit and the exponent of the smallest normal.
  // The value is M * 2^q.
  const Unsigned M = biased ? fraction | implicit_bit : fraction;
  const int q = (biased ? static_cast<int>(biased) : 1) - exponent_bias - fraction_bits;

  // n = floor(M * 2^q + 1/2) where it lies below |lo|, in the result's own
  // width; too large otherwise.  M * 2^q reaches |lo|, a power of two, just
  // when M reaches |lo| / 2^q, so the product is formed only where it fits.
  bool too_large = false;
  Unsigned n = 0;
  if (q >= 0) {
    too_large = q >= width - 1 || M >= limit >> q;
    if (!too_large)
      n = M << q;
  } else if (q >= -25) {
    n = (M + (Unsigned{1} << (-q - 1))) >> -q;  // M + 2^(-q-1) < 2^25: below |lo|
  }
  // Below q = -25, M * 2^q < 2^-2 and n stays 0.
  if (too_large)
    return negative ? lo : hi;
  return negative ? static_cast<Int>(Unsigned{0} - n) : static_cast<Int>(n);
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
  constexpr bool uniform() const { return uniform_; }

 private:
  Int low_;
  bool uniform_;
};

}  // namespace reference

#endif
