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
  constexpr std::uint32_t half_high = 0x3FE0'0000;  // the high word of 0x1p-1; the low one is zero
  return bit_cast<double>(std::uint64_t{half_high | sign << 31} << 32);
}

// How the classes are told apart; both forms give the same classes.  Each
// class is a range of |x|'s word, and the boundaries are powers of two, whose
// fraction bits are all zero: so |x|'s biased exponent alone tells them apart
// just as well.  In Thumb code the exponent is compared: Thumb-1 builds a
// 32-bit constant in two instructions but compares an 8-bit immediate in one,
// Thumb-2 takes the exponent out in one, and the extraction reuses it.  In ARM
// state a boundary word is one immediate and the exponent two instructions,
// so the word is compared.  Both forms are swept on the host.
enum class Classify { by_word, by_exponent };
#ifdef __thumb__
constexpr Classify target_classify = Classify::by_exponent;
#else
constexpr Classify target_classify = Classify::by_word;
#endif

template <class Int, Classify classify = target_classify>
inline Int round_to_nearest(float x) noexcept {
  static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>);
  using Unsigned = std::make_unsigned_t<Int>;
  constexpr int width = std::numeric_limits<Unsigned>::digits;
  constexpr Unsigned largest = std::numeric_limits<Int>::max();

  const std::uint32_t w = word_of(x);
  // What the classes compare, of |x| and of each boundary word: the word
  // shifted past the sign, or its top byte, the biased exponent.  The
  // boundaries' fraction bits are zero, so the exponent tells them apart.
  constexpr auto key = [](std::uint32_t word) {
    const std::uint32_t shifted = shifted_magnitude_of(word);
    return classify == Classify::by_exponent ? shifted >> (fraction_bits + 1) : shifted;
  };
  constexpr std::uint32_t boundary_fractions = fraction_mask & (adjusted_from | integral_from | saturated_from<Int>);
  static_assert(boundary_fractions == 0);
  const std::uint32_t magnitude_key = key(w);

  // The integer part of a word whose unbiased exponent e lies from 0 to
  // width - 2 (the integral class, and every adjusted sum), with the sign of
  // the word applied.
  const auto extract_signed = [](std::uint32_t word) {
    const std::uint32_t shifted = shifted_magnitude_of(word);
    const int e = static_cast<int>(shifted >> (fraction_bits + 1)) - exponent_bias;
    // The significand, implicit bit included, at the top of Unsigned, where it
    // stands for m * 2^(width - 24): the shift pushes the exponent out past
    // the top, all but its lowest bit, which lands where the implicit bit is
    // set anyway.
    const Unsigned top = static_cast<Unsigned>(Unsigned{shifted} << (width - 2 - fraction_bits)) |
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
  if (magnitude_key < key(adjusted_from))
    return 0;

  // saturated: |x| >= 2^(width - 1) (e > width - 2), infinities and NaNs.
  // LONG_MAX, or every bit of it flipped when the sign is set: LONG_MIN,
  // which is also the exact value of -2^(width - 1).  Flipped by the sign
  // mask, as the extraction negates, rather than LONG_MAX plus the sign bit:
  // Thumb-1 then loads the constant straight into the result, and leaves the
  // integral class a register fewer.
  if (magnitude_key >= key(saturated_from<Int>))
    return static_cast<Int>(largest ^ (Unsigned{0} - sign_of(w)));

  // integral: 2^23 <= |x| < 2^(width - 1) (23 <= e <= width - 2).
  if (magnitude_key >= key(integral_from))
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
