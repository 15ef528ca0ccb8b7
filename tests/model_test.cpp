// SPDX-License-Identifier: MIT
// The exact model that the sweeps trust, checked against MPFR's exact
// arithmetic.  For a result n of x the checker asks only what defines rounding
// to nearest with ties away from zero: |x - n| < 1/2, or |x - n| = 1/2 with
// |n| > |x|; a saturated result must come from a value whose rounding does not
// fit, or from a NaN of that sign.  The words checked are every fraction's low
// and high ends, each power of two and its neighbours, and a spread of others,
// under every sign and exponent.
#include <cstdint>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "reference.h"
#include "support.h"

namespace {

class Checker {
 public:
  Checker() { mpfr_inits2(256, v_, n_, d_, bound_, static_cast<mpfr_ptr>(nullptr)); }
  ~Checker() { mpfr_clears(v_, n_, d_, bound_, static_cast<mpfr_ptr>(nullptr)); }
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  // Whether n is x rounded to nearest, ties away, in a width-bit result.
  bool holds(std::uint32_t w, long n, int width) {
    const bool negative = binary32::sign_of(w) != 0;
    const long hi = static_cast<long>((1uL << (width - 1)) - 1);
    const long lo = -hi - 1;
    const float x = binary32::float_of(w);
    if (x != x)  // NaN: only the sign bit counts
      return n == (negative ? lo : hi);
    mpfr_set_flt(v_, x, MPFR_RNDN);  // exact
    if (!negative && n == hi) {      // hi - 1/2 and up round to hi or beyond
      mpfr_set_si(bound_, hi, MPFR_RNDN);
      mpfr_sub_d(bound_, bound_, 0.5, MPFR_RNDN);
      return mpfr_cmp(v_, bound_) >= 0;
    }
    if (negative && n == lo) {  // lo + 1/2 and below round to lo or beyond
      mpfr_set_si(bound_, lo, MPFR_RNDN);
      mpfr_add_d(bound_, bound_, 0.5, MPFR_RNDN);
      return mpfr_cmp(v_, bound_) <= 0;
    }
    if (n < lo || n > hi || mpfr_inf_p(v_))
      return false;
    mpfr_set_si(n_, n, MPFR_RNDN);
    mpfr_sub(d_, v_, n_, MPFR_RNDN);  // exact at 256 bits
    mpfr_abs(d_, d_, MPFR_RNDN);
    const int to_half = mpfr_cmp_d(d_, 0.5);
    if (to_half < 0)
      return true;
    return to_half == 0 && mpfr_cmpabs(n_, v_) > 0;
  }

 private:
  mpfr_t v_, n_, d_, bound_;
};

std::vector<std::uint32_t> fractions() {
  using binary32::fraction_mask;
  constexpr std::uint32_t top = binary32::implicit_bit >> 1;  // the fraction's top bit
  std::vector<std::uint32_t> f;
  for (std::uint32_t i = 0; i < 1024; ++i) {
    f.push_back(i);
    f.push_back(fraction_mask - i);
  }
  for (int j = 0; j < binary32::fraction_bits; ++j) {
    const std::uint32_t p = 1u << j;
    for (std::uint32_t v : {p - 1, p, p + 1, p | top, (p - 1) | top, fraction_mask ^ p})
      f.push_back(v & fraction_mask);
  }
  std::uint32_t state = 0x9E3779B9;
  for (int i = 0; i < 2048; ++i) {  // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    f.push_back(state & binary32::fraction_mask);
  }
  return f;
}

TEST(Model, AgreesWithExactArithmetic) {
  Checker check;
  long failures = 0;
  const std::vector<std::uint32_t> f = fractions();
  for (std::uint32_t top = 0; top < 1u << (1 + binary32::exponent_bits); ++top) {  // sign and biased exponent
    for (std::uint32_t fraction : f) {
      const std::uint32_t w = top << binary32::fraction_bits | fraction;
      const std::int64_t n64 = reference::rounded<std::int64_t>(w);
      const std::int32_t n32 = reference::rounded<std::int32_t>(w);
      for (auto [n, width] : {std::pair<long, int>{static_cast<long>(n64), 64}, {n32, 32}}) {
        if (!check.holds(w, n, width) && ++failures <= 20)
          std::printf("model(%s) = %ld is not the %d-bit rounding\n", support::describe(w).c_str(), n, width);
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// The checker itself must reject what is wrong: off by one, ties the wrong
// way, and a saturation that should not be.
TEST(Model, CheckerRejectsWrongResults) {
  Checker check;
  EXPECT_TRUE(check.holds(0x40200000, 3, 32));    // 2.5
  EXPECT_FALSE(check.holds(0x40200000, 2, 32));   // ties to even
  EXPECT_FALSE(check.holds(0xC0200000, -2, 32));  // -2.5 toward zero
  EXPECT_FALSE(check.holds(0x3EFFFFFF, 1, 32));   // just below 0.5
  EXPECT_TRUE(check.holds(0x4F000000, 2147483647, 32));
  EXPECT_FALSE(check.holds(0x4EFFFFFF, 2147483647, 32));  // 2^31 - 128 fits
  EXPECT_TRUE(check.holds(0xCF000000, -2147483647 - 1, 32));
  EXPECT_FALSE(check.holds(0x7FC00000, -2147483647 - 1, 32));  // +NaN
  EXPECT_FALSE(check.holds(0x7F800000, 0, 64));
}

}  // namespace
