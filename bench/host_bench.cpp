// SPDX-License-Identifier: MIT
// Time per lroundf call on the host, by class of input, as throughput
// (independent calls) and as latency (each argument depends on the previous
// result), beside two baselines: an opaque call that returns its argument's bits,
// and the bare widening-addition-narrowing chain.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "baselines.h"
#include "binary32.h"
#include "lroundf.h"

namespace {

constexpr std::size_t count = 4096;  // inputs per set: well inside L1

// Words drawn uniformly from one class, with random signs unless asked not to.
std::vector<float> drawn(std::uint32_t lowest, std::uint32_t beyond, bool signs, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::uint32_t> magnitude(lowest, beyond - 1);
  std::vector<float> v(count);
  for (float& x : v) {
    const std::uint32_t sign = signs && (gen() & 1u) != 0 ? binary32::sign_mask : 0;
    x = binary32::float_of(magnitude(gen) | sign);
  }
  return v;
}

using namespace binary32;

struct Sets {
  std::vector<float> small = drawn(0, adjusted_from, true, 1);
  std::vector<float> adjusted = drawn(adjusted_from, integral_from, true, 2);
  std::vector<float> adjusted_positive = drawn(adjusted_from, integral_from, false, 3);
  std::vector<float> integral = drawn(integral_from, saturated_from<long>, true, 4);
  // Up to the largest NaN: infinities and NaNs are a quarter of the set.
  std::vector<float> saturated = drawn(saturated_from<long>, sign_mask, true, 5);
  std::vector<float> random = drawn(0, sign_mask, true, 6);
};
const Sets sets;

using Routine = long (*)(float) noexcept;

// Independent calls: the processor may overlap them.
template <Routine f>
void throughput(benchmark::State& state, const std::vector<float>* in) {
  for (auto _ : state) {
    long sum = 0;
    for (float x : *in)
      sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["per_call"] = benchmark::Counter(
      static_cast<double>(in->size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each argument waits for the previous result: its bits are or-ed with the
// result masked by a zero the compiler cannot see.
template <Routine f>
void latency(benchmark::State& state, const std::vector<float>* in) {
  std::uint32_t zero = 0;
  benchmark::DoNotOptimize(zero);
  for (auto _ : state) {
    long r = 0;
    for (float x : *in)
      r = f(binary32::float_of(binary32::word_of(x) | (static_cast<std::uint32_t>(r) & zero)));
    benchmark::DoNotOptimize(r);
  }
  state.counters["per_call"] = benchmark::Counter(
      static_cast<double>(in->size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <Routine f>
void both(const char* routine, const char* set, const std::vector<float>* in) {
  const std::string name = std::string(routine) + "/" + set;
  // Google Benchmark takes the name as a std::string since 1.8 (Debian 13), as
  // a const char* before (Debian 12).
  // NOLINTBEGIN(readability-redundant-string-cstr)
  benchmark::RegisterBenchmark(("throughput/" + name).c_str(), throughput<f>, in);
  benchmark::RegisterBenchmark(("latency/" + name).c_str(), latency<f>, in);
  // NOLINTEND(readability-redundant-string-cstr)
}

// The host C library defines lroundf too: make sure these calls reach ours.
void check_linkage() {
  Dl_info ours{};
  Dl_info program{};
  static int here;
  if (!dladdr(reinterpret_cast<void*>(&lroundf), &ours) || !dladdr(&here, &program) ||
      std::string(ours.dli_fname) != program.dli_fname || lroundf(-2.5f) != -3 || lroundf(3e9f) != 3000000000) {
    std::fprintf(stderr, "lroundf here is not this project's\n");
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  check_linkage();
  const std::pair<const char*, const std::vector<float>*> classes[] = {
      {"small", &sets.small},       {"adjusted", &sets.adjusted},   {"adjusted_positive", &sets.adjusted_positive},
      {"integral", &sets.integral}, {"saturated", &sets.saturated}, {"random", &sets.random},
  };
  for (const auto& [set, in] : classes)
    both<&lroundf>("lroundf", set, in);
  both<&baselines::identity_bits>("identity_bits", "random", &sets.random);
  both<&baselines::bare_chain>("bare_chain", "adjusted", &sets.adjusted);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
