// The rounding core, written once for any two's-complement result width: the
// shipped routine instantiates it for long, the tests for 32 and 64 bits.
#ifndef LROUNDF_CORE_H
#define LROUNDF_CORE_H

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

// Everything here has internal linkage, so the including object exports only
// what it defines itself.
namespace lroundf_core {

// IEEE 754 binary32, the only layout the classification below reads.
constexpr int fraction_bits = 23;
constexpr int exponent_bits = 8;
constexpr int exponent_bias = (1 << (exponent_bits - 1)) - 1;  // 127
constexpr int sign_shift = fraction_bits + exponent_bits;      // 31
constexpr std::uint32_t fraction_mask = (std::uint32_t{1} << fraction_bits) - 1;
constexpr std::uint32_t exponent_field = (std::uint32_t{1} << exponent_bits) - 1;
constexpr std::uint32_t implicit_bit = std::uint32_t{1} << fraction_bits;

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
static inline double half_with_sign(std::uint32_t sign) noexcept {
  constexpr std::uint64_t half = 0x3FE0'0000'0000'0000;  // 0x1p-1
  return std::bit_cast<double>(half | std::uint64_t{sign} << 63);
}

template <class Long>
static inline Long round_to_nearest(float x) noexcept {
  static_assert(std::is_integral_v<Long> && std::is_signed_v<Long>);
  using Magnitude = std::make_unsigned_t<Long>;
  constexpr int width = std::numeric_limits<Magnitude>::digits;
  // 2^(width - 1) is the first magnitude that no longer fits; -2^(width - 1)
  // saturates to exactly its own value.
  constexpr int last_exponent = width - 2;
  static_assert(last_exponent - fraction_bits < width - (fraction_bits + 1),
                "the integral class must shift the significand within Magnitude");

  std::uint32_t w = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t sign = w >> sign_shift;
  const int e = static_cast<int>((w >> fraction_bits) & exponent_field) - exponent_bias;

  // small: |x| < 0.5, zeros and subnormals.
  if (e < -1)
    return 0;

  // saturated: |x| >= 2^(width - 1), infinities and NaNs.
  if (e > last_exponent)
    return sign ? std::numeric_limits<Long>::min() : std::numeric_limits<Long>::max();

  // adjusted: 0.5 <= |x| < 2^23.  The double sum needs at most 25 significant
  // bits, so it is exact; the one rounding is the narrowing, and that never
  // crosses an integer, whatever the rounding mode.
  if (e < fraction_bits)
    w = std::bit_cast<std::uint32_t>(static_cast<float>(static_cast<double>(x) + half_with_sign(sign)));

  // integral (and the adjusted sum, 1 <= |sum| <= 2^23): k is -23..0 after the
  // adjustment and 0..last_exponent - 23 here, so both shifts stay in Magnitude.
  const int k = static_cast<int>((w >> fraction_bits) & exponent_field) - exponent_bias - fraction_bits;
  const Magnitude m = (w & fraction_mask) | implicit_bit;
  const Magnitude r = k >= 0 ? m << k : m >> -k;
  // r < 2^(width - 1), so the negation cannot overflow.
  return sign ? -static_cast<Long>(r) : static_cast<Long>(r);
}

}  // namespace lroundf_core

#endif
