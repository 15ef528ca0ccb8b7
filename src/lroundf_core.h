// SPDX-License-Identifier: MIT
// The rounding core, written once for any two's-complement result width: the
// shipped routine instantiates it for long, the tests for 32 and 64 bits.
#ifndef LROUNDF_CORE_H
#define LROUNDF_CORE_H

#include <cstdint>
#include <limits>
#include <type_traits>

// Everything here has internal linkage, so the including object exports only
// what it defines itself, at every optimisation level.
namespace lroundf_core {
namespace {

// std::bit_cast without the library's function template, which a build at -O0
// emits out of line as a weak global symbol of the object.
template <class To, class From>
constexpr To bit_cast(From from) noexcept {
  return __builtin_bit_cast(To, from);
}

// IEEE 754 binary32, the only layout the classification below reads.
constexpr int fraction_bits = 23;
constexpr int exponent_bits = 8;
constexpr int exponent_bias = (1 << (exponent_bits - 1)) - 1;  // 127
constexpr int sign_shift = fraction_bits + exponent_bits;      // 31
constexpr std::uint32_t sign_bit = std::uint32_t{1} << sign_shift;

static_assert(std::numeric_limits<float>::is_iec559);
static_assert(std::numeric_limits<float>::digits == fraction_bits + 1);
static_assert(std::numeric_limits<float>::max_exponent == exponent_bias + 1);
static_assert(sizeof(float) * 8 == sign_shift + 1);
static_assert(std::numeric_limits<double>::is_iec559);

// The double-precision +0.5 with the argument's sign bit copied in.  Built
// from bits rather than written as a literal: 0.5 is exact in single
// precision, and a compiler may then shorten (float)((double)x + 0.5) into one
// single-precision addition, which is equal in value but not the operations
// this routine is specified to use.
inline double half_with_sign(std::uint32_t sign) noexcept {
  constexpr std::uint64_t half = 0x3FE0'0000'0000'0000;  // 0x1p-1
  return bit_cast<double>(half | std::uint64_t{sign} << 63);
}

// The word of a non-negative float.  Such words order as their values do, so
// each class below is one unsigned comparison of |x|'s word.
constexpr std::uint32_t word_of(float x) noexcept { return bit_cast<std::uint32_t>(x); }

template <class Long>
inline Long round_to_nearest(float x) noexcept {
  static_assert(std::is_integral_v<Long> && std::is_signed_v<Long>);
  using Magnitude = std::make_unsigned_t<Long>;
  constexpr int width = std::numeric_limits<Magnitude>::digits;
  // 2^(width - 1) is the first magnitude that does not fit; -2^(width - 1)
  // saturates to exactly its own value.
  constexpr std::uint32_t saturated = word_of(static_cast<float>(Magnitude{1} << (width - 1)));
  constexpr Magnitude largest = std::numeric_limits<Long>::max();

  const std::uint32_t w = word_of(x);
  const std::uint32_t magnitude = w & ~sign_bit;

  // integral, and the adjusted sum: 0 <= e <= width - 2.  The significand,
  // implicit bit included, is placed at the top of Magnitude, where it stands
  // for m * 2^(width - 24); shifting it right by width - 1 - e, from 1 to
  // width - 1 places, leaves m * 2^(e - 23) with its fraction truncated.  The
  // sign is applied without a branch on it: flip every bit and add one.
  // r < 2^(width - 1), so the negation cannot overflow.
  const auto extract = [](std::uint32_t word) {
    const std::uint32_t m = word & ~sign_bit;
    const int e = static_cast<int>(m >> fraction_bits) - exponent_bias;
    const Magnitude top = static_cast<Magnitude>(Magnitude{m} << (width - 1 - fraction_bits)) |
                          static_cast<Magnitude>(Magnitude{1} << (width - 1));
    const Magnitude r = top >> (width - 1 - e);
    const Magnitude negative = Magnitude{0} - (word >> sign_shift);  // all ones, or none
    return static_cast<Long>((r ^ negative) - negative);
  };

  // small: |x| < 0.5 (e < -1), zeros and subnormals.
  if (magnitude < word_of(0x1p-1f))  // 0.5
    return 0;

  // saturated: |x| >= 2^(width - 1) (e > width - 2), infinities and NaNs.
  // LONG_MAX, or one more when the sign is set: LONG_MIN's bits.
  if (magnitude >= saturated)  // 0x1p31 = 2147483648 or 0x1p63 = 9223372036854775808
    return static_cast<Long>(largest + (w >> sign_shift));

  // integral: 2^23 <= |x| < 2^(width - 1) (23 <= e <= width - 2).
  if (magnitude >= word_of(0x1p23f))  // 8388608
    return extract(w);

  // adjusted: 0.5 <= |x| < 2^23 (-1 <= e <= 22).  The double sum needs at most
  // 25 significant bits, so it is exact; the one rounding is the narrowing, and
  // that never crosses an integer, whatever the rounding mode.  The sum keeps
  // x's sign, which the widening carries to the addend, and its magnitude lies
  // from 1 to 2^23.
  const double wide = x;
  const double half = half_with_sign(static_cast<std::uint32_t>(bit_cast<std::uint64_t>(wide) >> 63));
  return extract(word_of(static_cast<float>(wide + half)));
}

}  // namespace
}  // namespace lroundf_core

#endif
