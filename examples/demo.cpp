// SPDX-License-Identifier: MIT
// Shows the routine at work: a few values, and the trace of one call, -2.5,
// read off the words the routine looks at.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "binary32.h"
#include "lroundf.h"

namespace {

using namespace binary32;

// Through a volatile pointer, so that no call is folded at compile time.
long (*volatile routine)(float) noexcept = &lroundf;

void trace(float x) {
  const std::uint32_t w = word_of(x);
  const unsigned s = sign_of(w);
  std::printf("the trace of lroundf(%g):\n", static_cast<double>(x));
  std::printf("  word 0x%08" PRIx32 ": sign %u, biased exponent %" PRIu32 ", unbiased %d: %s class\n", w, s,
              biased_exponent_of(w), unbiased_exponent_of(w), name_of(class_of<long>(w)));
  if (class_of<long>(w) == Class::adjusted) {
    const double addend = s ? -0.5 : 0.5;
    const float sum = static_cast<float>(static_cast<double>(x) + addend);
    const std::uint32_t v = word_of(sum);
    const int k = unbiased_exponent_of(v) - fraction_bits;
    const std::uint32_t m = significand_of(v);
    std::printf("  widened, %+.1f added, narrowed: %g (word 0x%08" PRIx32 ")\n", addend, static_cast<double>(sum), v);
    std::printf("  shift count %d: significand 0x%06" PRIx32 " >> %d = %" PRIu32 "\n", k, m, -k, m >> -k);
    std::printf("  the sign bit is %s\n", s ? "set: the magnitude is negated" : "clear");
  }
  std::printf("  lroundf(%g) = %ld\n", static_cast<double>(x), routine(x));
}

}  // namespace

int main() {
  std::printf("long is %zu bits here\n", sizeof(long) * 8);
  const float values[] = {0.49999997f, 0.5f,          1.5f, 2.5f,  -2.5f, 3.49f,
                          8388607.5f,  2147483520.0f, 3e9f, -3e9f, 1e30f, -1e30f};
  for (float x : values)
    std::printf("  lroundf(%.9g) = %ld\n", static_cast<double>(x), routine(x));
  std::printf("  lroundf(inf) = %ld, lroundf(-nan) = %ld\n", routine(__builtin_inff()), routine(-__builtin_nanf("")));
  trace(-2.5f);
  return 0;
}
