// SPDX-License-Identifier: MIT
// Every one of the 2^32 single-precision words, in each rounding mode that the
// arithmetic honours, for the routine (host long) and for the core with a
// 32-bit result in both its classification forms, against the exact model.
// The status flags are checked too, a block of 2^16 words at a time: a block
// shares its sign and exponent, so the whole block falls in one class.
//
// LROUNDF_SWEEP_SCOPE in the environment narrows the sweep, for builds whose
// arithmetic is the full sweep's own and only the compiler or the
// instrumentation differs.  It is a comma-separated list of:
// - directed-adjusted: the directed modes sweep only the adjusted class, the
//   one whose arithmetic depends on the mode; round to nearest still sweeps
//   every word.
// - routine-only: the 32-bit core, compiled with this test and the same in
//   every variant, is left to the shipped build's sweep.
#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lroundf_core.h"
#include "reference.h"
#include "support.h"

namespace {

// The model's blocks, which share their sign and exponent.
constexpr int block_bits = reference::Block<long>::bits;
constexpr std::uint32_t blocks = 1u << (32 - block_bits);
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

bool adjusted_block(std::uint32_t block) {
  return binary32::class_of<std::int32_t>(block << block_bits) == binary32::Class::adjusted;
}

// Whether LROUNDF_SWEEP_SCOPE lists the word.
bool scope_says(std::string_view word) {
  const char* set = std::getenv("LROUNDF_SWEEP_SCOPE");
  for (std::string_view rest = set ? set : ""; !rest.empty();) {
    const std::size_t comma = rest.find(',');
    if (rest.substr(0, comma) == word)
      return true;
    rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
  }
  return false;
}

struct Scope {
  bool adjusted_only;  // in this mode
  bool core32;
};

void sweep_blocks(const support::Mode& mode, Scope scope, unsigned first, unsigned stride, Report& report) {
  const support::RoundingMode in_mode(mode);
  if (!in_mode.honoured()) {
    report.failure("%s: the mode did not take effect in a worker thread\n", mode.name);
    return;
  }
  long (*const routine)(float) noexcept = support::routine;
  for (std::uint32_t block = first; block < blocks; block += stride) {
    if (scope.adjusted_only && !adjusted_block(block))
      continue;
    const reference::Block<long> expected(block);
    const reference::Block<std::int32_t> expected32(block);
    std::feclearexcept(FE_ALL_EXCEPT);
    for (std::uint32_t low = 0; low < 1u << block_bits; ++low) {
      const std::uint32_t w = block << block_bits | low;
      const float x = binary32::float_of(w);
      const long got = routine(x);
      const long want = expected(w);
      if (got != want)
        report.failure("%s: lroundf(%s) = %ld, expected %ld\n", mode.name, support::describe(w).c_str(), got, want);
      // Where long is wider, the target's 32-bit result is swept here too.
      // The core in both classification forms, as the targets compile it.
      if (sizeof(long) != sizeof(std::int32_t) && scope.core32) {
        using lroundf_core::Classify;
        const std::int32_t want32 = expected32(w);
        const std::int32_t by_word = lroundf_core::round_to_nearest<std::int32_t, Classify::by_word>(x);
        const std::int32_t by_exponent = lroundf_core::round_to_nearest<std::int32_t, Classify::by_exponent>(x);
        if (by_word != want32 || by_exponent != want32)
          report.failure("%s: 32-bit core(%s) = %" PRId32 " by word, %" PRId32 " by exponent, expected %" PRId32 "\n",
                         mode.name, support::describe(w).c_str(), by_word, by_exponent, want32);
      }
    }
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    const int allowed = adjusted_block(block) ? FE_INEXACT : 0;
    if ((raised & ~allowed) != 0)
      report.failure("%s: words 0x%08x..0x%08x raised flags 0x%x\n", mode.name,
                     static_cast<unsigned>(block << block_bits),
                     static_cast<unsigned>(block << block_bits | ~0u >> (32 - block_bits)), raised);
  }
}

class Sweep : public ::testing::TestWithParam<support::Mode> {};

TEST_P(Sweep, EveryWord) {
  const support::Mode mode = GetParam();
  if (!support::RoundingMode(mode).honoured())
    GTEST_SKIP() << mode.name << " does not take effect in this arithmetic";

  const Scope scope{mode.value != FE_TONEAREST && scope_says("directed-adjusted"), !scope_says("routine-only")};
  if (scope.adjusted_only)
    std::printf("%s: the adjusted class only (LROUNDF_SWEEP_SCOPE has directed-adjusted)\n", mode.name);
  if (!scope.core32)
    std::printf("the routine alone, not the 32-bit core (LROUNDF_SWEEP_SCOPE has routine-only)\n");
  RecordProperty("scope", scope.adjusted_only ? "adjusted" : "every word");

  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  Report report;
  std::vector<std::thread> workers;
  workers.reserve(threads);
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back(sweep_blocks, std::cref(mode), scope, t, threads, std::ref(report));
  for (auto& worker : workers)
    worker.join();
  EXPECT_EQ(report.count(), 0) << "mismatches in " << mode.name << " (the first " << report_at_most
                               << " are printed above)";
}

INSTANTIATE_TEST_SUITE_P(All, Sweep, ::testing::ValuesIn(support::modes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
