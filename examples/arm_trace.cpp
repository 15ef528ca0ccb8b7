// SPDX-License-Identifier: MIT
// Shows what lroundf does on the ARM soft-float target: a few results, then
// the trace of -2.5, the calls as the recording hook and the interposed
// runtime observe them (support/arm/trace.h).
#include <bit>
#include <cinttypes>
#include <cstdio>

#include "arm/trace.h"
#include "binary32.h"
#include "lroundf.h"

namespace {

// Read through a volatile pointer, so the compiler can neither fold these calls nor assume their
// target.
long (*volatile routine)(float) noexcept = &lroundf;

double as_double(std::uint64_t bits) { return std::bit_cast<double>(bits); }
// Events keep a float as a word in the low 32 bits; the upper half is dropped here.
double widened(std::uint64_t float_bits) {
  return static_cast<double>(binary32::float_of(static_cast<std::uint32_t>(float_bits)));
}

}  // namespace

int main() {
  std::printf("long is %zu bits here\n", sizeof(long) * 8);
  const float values[] = {0.49999997f, 0.5f, 1.5f, 2.5f, -2.5f, 3.49f, 8388607.5f, 2147483520.0f, 3e9f, -3e9f};
  for (float x : values)
    std::printf("  lroundf(%.9g) = %ld\n", static_cast<double>(x), routine(x));

  // Armed only around the one call: converting a float for printf may itself go through the
  // interposed widening and would be logged too.
  trace::arm();
  const long r = routine(-2.5f);
  // Copied, because disarm returns a reference to the live log.
  const trace::Log log = trace::disarm();
  std::printf("the trace of lroundf(-2.5), as called:\n");
  // size goes on counting past capacity, so both bounds are needed to stay inside events.
  for (std::size_t i = 0; i < log.size && i < trace::Log::capacity; ++i) {
    const trace::Event& e = log.events[i];
    switch (e.kind) {
      case trace::Kind::hook:
        std::printf("  %s, with r0 = 0x%08" PRIx32 "\n", trace::name(e.kind), static_cast<std::uint32_t>(e.in[0]));
        break;
      case trace::Kind::widen:
        std::printf("  %s(%g) = %g\n", trace::name(e.kind), widened(e.in[0]), as_double(e.out));
        break;
      case trace::Kind::add:
        std::printf("  %s(%g, %g) = %g\n", trace::name(e.kind), as_double(e.in[0]), as_double(e.in[1]),
                    as_double(e.out));
        break;
      case trace::Kind::narrow: {
        const auto w = static_cast<std::uint32_t>(e.out);
        // For -2.5 the narrowed sum is -3, word 0xc0400000: exponent 1 gives k = 1 - 23 = -22, and
        // 0xc00000 >> 22 = 3. The shift is by -k, so k must not be positive.
        const int k = binary32::unbiased_exponent_of(w) - binary32::fraction_bits;
        const std::uint32_t m = binary32::significand_of(w);
        std::printf("  %s(%g) = %g\n  word 0x%08" PRIx32 ": shift count %d, 0x%06" PRIx32 " >> %d = %" PRIu32
                    ", negated by the argument's sign bit\n",
                    trace::name(e.kind), as_double(e.in[0]), widened(e.out), w, k, m, -k, m >> -k);
        break;
      }
    }
  }
  std::printf("  lroundf(-2.5) = %ld\n", r);
  return 0;
}
