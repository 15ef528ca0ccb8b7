// SPDX-License-Identifier: MIT
// Linked with -pg against the shipped object: calls lroundf a known number of
// times, inputs from every class, and prints that number, so that the count
// the profiler writes can be compared with it.
#include <cstdio>

#include "lroundf.h"

int main() {
  const float inputs[] = {
      0.25f, -0.25f, 0.5f, -2.5f, 3.49f, 8388609.0f, -1e9f, 3e9f, -3e9f, __builtin_inff(), __builtin_nanf("")};
  long (*volatile routine)(float) noexcept = &lroundf;
  long calls = 0, sum = 0;
  for (int round = 0; round < 1000; ++round) {
    for (float x : inputs) {
      sum += routine(x) & 1;
      ++calls;
    }
  }
  std::printf("calls %ld (checksum %ld)\n", calls, sum);
  return 0;
}
