// SPDX-License-Identifier: MIT
// The rounding core, written once for any two's-complement result width: the
// shipped routine instantiates it for long, the tests for 32 and 64 bits.
#ifndef LROUNDF_CORE_H
#define LROUNDF_CORE_H

#include <cstdint>
#include <limits>
#include <type_traits>

#include "binary32.h"

// Internal linkage, as in binary32.h: the object exports lroundf alone.
namespace lroundf_core {
namespace {

using namespace binary32;

static_assert(std::numeric_limits<double>::is_iec559);

// The double-precision +0.5 with the given sign bit.  Built from bits rather
// than written as a literal: 0.5 is exact in single precision, and a compiler
// may then shorten (float)((double)x + 0.5) into one single-precision
// addition, which is equal in value but not the operations this routine is
// meant to use.
inline double half_with_sign(std::uint32_t sign) noexcept {
  constexpr std::uint64_t half = 0x3FE0'0000'0000'0000;  // 0x1p-1
  return bit_cast<double>(half | std::uint64_t{sign} << 63);
}

template <class Int>
inline Int round_to_nearest(float x) noexcept {
  static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>);
  using Unsigned = std::make_unsigned_t<Int>;
  constexpr int width = std::numeric_limits<Unsigned>::digits;
  constexpr Unsigned largest = std::numeric_limits<Int>::max();

  const std::uint32_t w = word_of(x);
  const std::uint32_t magnitude = w & ~sign_mask;

  // The integer part of a word whose unbiased exponent e lies from 0 to
  // width - 2 (the integral class, and every adjusted sum), with the sign of
  // the word applied.
  // The integer part of a word whose unbiased exponent e lies from 0 to
  // width - 2 (the integral class, and every adjusted sum), with the sign of
  // the word applied.
  const auto extract_signed = [](std::uint32_t word) {
    const std::uint32_t m = word & ~sign_mask;
    const int e = static_cast<int>(m >> fraction_bits) - exponent_bias;
    // The significand, implicit bit included, at the top of Unsigned, where it
    // stands for m * 2^(width - 24): the shift pushes the exponent out past
    // the top, all but its lowest bit, which lands where the implicit bit is
    // set anyway.
    const Unsigned top = static_cast<Unsigned>(Unsigned{m} << (width - 1 - fraction_bits)) |
                         static_cast<Unsigned>(Unsigned{1} << (width - 1));
    // Shifted right by width - 1 - e, from 1 to width - 1 places: m * 2^(e - 23)
    // with its fraction truncated, below 2^(width - 1).
    const Unsigned r = top >> (width - 1 - e);
    // All ones for a negative word, none otherwise: flipping every bit and
    // adding one negates without a branch, and r < 2^(width - 1) cannot
    // overflow.
    const Unsigned negative = Unsigned{0} - sign_of(word);
    return static_cast<Int>((r ^ negative) - negative);
  };

  // small: |x| < 0.5 (e < -1), zeros and subnormals.
  if (magnitude < adjusted_from)
    return 0;

  // saturated: |x| >= 2^(width - 1) (e > width - 2), infinities and NaNs.
  // LONG_MAX, or one more when the sign is set: LONG_MIN's bits, which is
  // also the exact value of -2^(width - 1).
  if (magnitude >= saturated_from<Int>)
    return static_cast<Int>(largest + sign_of(w));

  // integral: 2^23 <= |x| < 2^(width - 1) (23 <= e <= width - 2).
  if (magnitude >= integral_from)
    return extract_signed(w);

  // adjusted: 0.5 <= |x| < 2^23 (-1 <= e <= 22).
  const double wide = x;
  // The addend's sign is read from the widened value, not kept from w: then
  // nothing has to live across the runtime calls on soft-float targets, and
  // no register is saved for it.
  const double half = half_with_sign(static_cast<std::uint32_t>(bit_cast<std::uint64_t>(wide) >> 63));
  // The double sum needs at most 25 significant bits, so it is exact, and its
  // magnitude lies from 1 to 2^23 with x's sign.  The one rounding is the
  // narrowing, which never crosses an integer, whatever the rounding mode.
  return extract_signed(word_of(static_cast<float>(wide + half)));
}

}  // namespace
}  // namespace lroundf_core

#endif
