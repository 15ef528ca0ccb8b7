// SPDX-License-Identifier: MIT
// An exact model of rounding to nearest with ties away from zero, built from
// the value of the word rather than from the routine's steps: the magnitude is
// M * 2^q, the half is added as an integer in the result's own width, and the
// range is checked against the result type's limits themselves.  No
// floating-point operation is used, so the model is the same in every
// rounding mode.
#ifndef LROUNDF_TESTS_REFERENCE_H
#define LROUNDF_TESTS_REFERENCE_H

#include <cstdint>
#include <limits>
#include <type_traits>

#include "binary32.h"

namespace reference {

// What the model does with a word's sign and exponent, which fix every step
// but the last, one line for every word:
//   n = ((base | fraction & kept) + half) << left >> right,
// negated with the sign.  Where the result varies with the fraction, base is
// the implicit bit and kept the fraction's mask; where one result serves the
// whole exponent (infinities and NaNs, magnitudes too large, and those below
// 2^-2), kept is 0 and base that result's magnitude.  A sweep's block shares
// its sign and exponent, so its words take the line alone, with nothing to
// branch on.
template <class Int>
class Steps {
  using Unsigned = std::make_unsigned_t<Int>;
  static constexpr int width = std::numeric_limits<Unsigned>::digits;
  static constexpr Unsigned limit = Unsigned{1} << (width - 1);  // |min|, and max + 1

 public:
  explicit constexpr Steps(std::uint32_t w) {
    using namespace binary32;
    const bool negative = sign_of(w) != 0;
    const std::uint32_t biased = biased_exponent_of(w);
    negate_ = negative ? ~Unsigned{0} : 0;
    // Out of range, the limit of the sign: |min|, or max.
    const Unsigned saturated = negative ? limit : limit - 1;
    if (biased == exponent_mask >> fraction_bits) {  // infinities and NaNs
      base_ = saturated;
      return;
    }
    // Subnormals have no implicit bit and the exponent of the smallest normal.
    // The value is M * 2^q.
    const int q = (biased ? static_cast<int>(biased) : 1) - exponent_bias - fraction_bits;
    // n = floor(M * 2^q + 1/2) where it lies below |min|, in the result's own
    // width; too large otherwise.  M * 2^q reaches |min|, a power of two, just
    // when M reaches |min| / 2^q; M's bounds, 2^23 and 2^24, are powers of two
    // too, so every M of the exponent is too large or none is.
    if (q >= 0) {
      if (q >= width - 1 || Unsigned{implicit_bit} >= limit >> q) {
        base_ = saturated;
        return;
      }
      left_ = q;
    } else if (q >= -25) {
      half_ = Unsigned{1} << (-q - 1);  // M + 2^(-q-1) < 2^25: below |min|
      right_ = -q;
    } else {
      return;  // M * 2^q < 2^-2: n is 0
    }
    base_ = biased ? implicit_bit : 0;
    kept_ = fraction_mask;
  }

  constexpr Int of(std::uint32_t fraction) const {
    const Unsigned n = ((base_ | (fraction & kept_)) + half_) << left_ >> right_;
    return static_cast<Int>((n ^ negate_) - negate_);
  }

 private:
  Unsigned base_ = 0;
  Unsigned kept_ = 0;
  Unsigned half_ = 0;
  int left_ = 0;
  int right_ = 0;
  Unsigned negate_ = 0;
};

template <class Int>
constexpr Int rounded(std::uint32_t w) {
  return Steps<Int>(w).of(w & binary32::fraction_mask);
}

// The model over a block of 2^16 words, which share their sign and exponent,
// and so the steps.  Rounding is monotone in the magnitude: equal results at
// both ends are the result throughout, which spares the model on the small
// and saturated classes.
template <class Int>
class Block {
 public:
  static constexpr int bits = 16;
  explicit constexpr Block(std::uint32_t block)
      : steps_(block << bits),
        uniform_(rounded<Int>(block << bits) == rounded<Int>(block << bits | ((1u << bits) - 1))) {}
  constexpr Int operator()(std::uint32_t w) const { return steps_.of(w & binary32::fraction_mask); }
  constexpr bool uniform() const { return uniform_; }

 private:
  Steps<Int> steps_;
  bool uniform_;
};

}  // namespace reference

#endif
