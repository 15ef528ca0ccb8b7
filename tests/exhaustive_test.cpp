// SPDX-License-Identifier: MIT
// Every one of the 2^32 single-precision words, in each rounding mode that the
// arithmetic honours, for the routine (host long) and for the core with a
// 32-bit result, against the exact model.  The status flags are checked too,
// a block of 2^16 words at a time: a block shares its sign and exponent, so
// the whole block falls in one class.
//
// With LROUNDF_DIRECTED=adjusted in the environment, the directed modes sweep
// only the adjusted class, the one whose arithmetic depends on the mode; round
// to nearest still sweeps every word.  The build matrix uses it, where the
// arithmetic is the full sweep's own and only the compiler differs.
#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lroundf_core.h"
#include "reference.h"
#include "support.h"

// The build matrix sweeps its objects alone: the 32-bit core here is compiled
// with this test, the same in every variant.
#ifndef LROUNDF_SWEEP_CORE32
#define LROUNDF_SWEEP_CORE32 1
#endif

namespace {

constexpr std::uint32_t blocks = 1u << 16;
constexpr int report_at_most = 20;

class Report {
 public:
  void failure(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    if (count_.fetch_add(1) >= report_at_most)
      return;
    std::lock_guard<std::mutex> lock(print_);
    va_list args;
    va_start(args, fmt);
    std::vprintf(fmt, args);
    va_end(args);
    std::fflush(stdout);
  }
  long count() const { return count_.load(); }

 private:
  std::atomic<long> count_{0};
  std::mutex print_;
};

template <class Long>
class Expected {
 public:
  explicit Expected(std::uint32_t block)
      : low_(reference::rounded<Long>(block << 16)), uniform_(low_ == reference::rounded<Long>(block << 16 | 0xFFFF)) {}
  Long operator()(std::uint32_t w) const { return uniform_ ? low_ : reference::rounded<Long>(w); }

 private:
  Long low_;
  bool uniform_;
};

bool adjusted_block(std::uint32_t block) {
  const std::uint32_t biased = (block >> 7) & 0xFF;
  return biased >= 126 && biased <= 149;  // 0.5 <= |x| < 2^23
}

bool directed_adjusted_only() {
  const char* scope = std::getenv("LROUNDF_DIRECTED");
  return scope != nullptr && std::strcmp(scope, "adjusted") == 0;
}

void sweep_blocks(const support::Mode& mode, bool adjusted_only, unsigned first, unsigned stride, Report& report) {
  if (!support::set_mode(mode)) {
    report.failure("%s: the mode did not take effect in a worker thread\n", mode.name);
    return;
  }
  long (*const routine)(float) noexcept = support::routine;
  for (std::uint32_t block = first; block < blocks; block += stride) {
    if (adjusted_only && !adjusted_block(block))
      continue;
    // Rounding is monotone in the magnitude, and a block's words share their
    // sign and exponent: equal results at both ends are the result throughout,
    // which spares the model on the small and saturated classes.
    const Expected<long> expected(block);
    const Expected<std::int32_t> expected32(block);
    std::feclearexcept(FE_ALL_EXCEPT);
    for (std::uint32_t low = 0; low < 0x10000; ++low) {
      const std::uint32_t w = block << 16 | low;
      const float x = support::from_word(w);
      const long got = routine(x);
      const long want = expected(w);
      if (got != want)
        report.failure("%s: lroundf(%s) = %ld, expected %ld\n", mode.name, support::describe(w).c_str(), got, want);
      // Where long is wider, the target's 32-bit result is swept here too.
      if constexpr (sizeof(long) != sizeof(std::int32_t) && LROUNDF_SWEEP_CORE32) {
        const std::int32_t got32 = lroundf_core::round_to_nearest<std::int32_t>(x);
        const std::int32_t want32 = expected32(w);
        if (got32 != want32)
          report.failure("%s: 32-bit core(%s) = %" PRId32 ", expected %" PRId32 "\n", mode.name,
                         support::describe(w).c_str(), got32, want32);
      }
    }
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    const int allowed = adjusted_block(block) ? FE_INEXACT : 0;
    if ((raised & ~allowed) != 0)
      report.failure("%s: words 0x%04x0000..0x%04xffff raised flags 0x%x\n", mode.name, static_cast<unsigned>(block),
                     static_cast<unsigned>(block), raised);
  }
  std::fesetround(FE_TONEAREST);
}

class Sweep : public ::testing::TestWithParam<support::Mode> {};

TEST_P(Sweep, EveryWord) {
  const support::Mode mode = GetParam();
  const bool honoured = support::set_mode(mode);
  std::fesetround(FE_TONEAREST);
  if (!honoured)
    GTEST_SKIP() << mode.name << " does not take effect in this arithmetic";

  const bool adjusted_only = mode.value != FE_TONEAREST && directed_adjusted_only();
  if (adjusted_only)
    std::printf("%s: the adjusted class only (LROUNDF_DIRECTED=adjusted)\n", mode.name);
  RecordProperty("scope", adjusted_only ? "adjusted" : "every word");

  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  Report report;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back(sweep_blocks, std::cref(mode), adjusted_only, t, threads, std::ref(report));
  for (auto& worker : workers)
    worker.join();
  EXPECT_EQ(report.count(), 0) << "mismatches in " << mode.name << " (the first " << report_at_most
                               << " are printed above)";
}

INSTANTIATE_TEST_SUITE_P(All, Sweep, ::testing::ValuesIn(support::modes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
