// SPDX-License-Identifier: MIT
// The IEEE 754 binary32 layout, written once: its fields, the word of a float
// and the float of a word, and the four classes the rounding settles inputs
// in.  The routine, its tests, the benchmarks and the examples all read floats
// through this header.
#ifndef LROUNDF_BINARY32_H
#define LROUNDF_BINARY32_H

#include <cstdint>
#include <limits>
#include <type_traits>

// Everything here has internal linkage, so an object that includes it exports
// only what it defines itself, at every optimisation level.
namespace binary32 {
namespace {

constexpr int fraction_bits = 23;
constexpr int exponent_bits = 8;
constexpr int exponent_bias = (1 << (exponent_bits - 1)) - 1;  // 127
constexpr int sign_shift = fraction_bits + exponent_bits;      // 31

constexpr std::uint32_t sign_mask = std::uint32_t{1} << sign_shift;
constexpr std::uint32_t fraction_mask = (std::uint32_t{1} << fraction_bits) - 1;
constexpr std::uint32_t exponent_mask = ~sign_mask & ~fraction_mask;
constexpr std::uint32_t implicit_bit = std::uint32_t{1} << fraction_bits;  // of a normal significand

static_assert(std::numeric_limits<float>::is_iec559);
static_assert(std::numeric_limits<float>::digits == fraction_bits + 1);
static_assert(std::numeric_limits<float>::max_exponent == exponent_bias + 1);
static_assert(sizeof(float) * 8 == sign_shift + 1);

// std::bit_cast without the library's function template, which a build at -O0
// emits out of line as a weak global symbol of the object.
template <class To, class From>
constexpr To bit_cast(From from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

constexpr std::uint32_t word_of(float x) noexcept { return bit_cast<std::uint32_t>(x); }
constexpr float float_of(std::uint32_t word) noexcept { return bit_cast<float>(word); }

constexpr std::uint32_t sign_of(std::uint32_t word) noexcept { return word >> sign_shift; }
constexpr std::uint32_t biased_exponent_of(std::uint32_t word) noexcept {
  return (word & exponent_mask) >> fraction_bits;
}
constexpr int unbiased_exponent_of(std::uint32_t word) noexcept {
  return static_cast<int>(biased_exponent_of(word)) - exponent_bias;
}
// The word shifted up one place, past the sign: the biased exponent is its
// top byte, and it orders as |x| does.
constexpr std::uint32_t shifted_magnitude_of(std::uint32_t word) noexcept { return word << 1; }
// The significand of a normal number: its fraction with the implicit bit.
constexpr std::uint32_t significand_of(std::uint32_t word) noexcept { return (word & fraction_mask) | implicit_bit; }

// -- The classes ------------------------------------------------------------
//
// Words of non-negative floats order as their values do, so each class is a
// range of |x|'s word, bounded by the words of powers of two.  Only the last
// boundary depends on the width of the result.

enum class Class {
  small,      // |x| < 0.5: zeros and subnormals too
  adjusted,   // 0.5 <= |x| < 2^23: +-0.5 is added, then the integer extracted
  integral,   // 2^23 <= |x| < 2^(width - 1): x is an integer already
  saturated,  // |x| >= 2^(width - 1), infinities and NaNs
};

constexpr std::uint32_t adjusted_from = word_of(0x1p-1f);  // 0.5
constexpr std::uint32_t integral_from = word_of(0x1p23f);  // 8388608

// 2^(width - 1), the magnitude of Int's minimum: the first whose rounding
// does not fit a width-bit two's-complement Int.
template <class Int>
constexpr std::uint32_t saturated_from = word_of(-static_cast<float>(std::numeric_limits<Int>::min()));

template <class Int>
constexpr Class class_of(std::uint32_t word) noexcept {
  const std::uint32_t magnitude = word & ~sign_mask;
  if (magnitude < adjusted_from)
    return Class::small;
  if (magnitude < integral_from)
    return Class::adjusted;
  if (magnitude < saturated_from<Int>)
    return Class::integral;
  return Class::saturated;
}

constexpr const char* name_of(Class c) noexcept {
  switch (c) {
    case Class::small: return "small";
    case Class::adjusted: return "adjusted";
    case Class::integral: return "integral";
    case Class::saturated: return "saturated";
  }
  return "?";
}

}  // namespace
}  // namespace binary32

#endif
