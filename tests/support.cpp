// SPDX-License-Identifier: MIT
#include "support.h"

#include <cstdio>

namespace support {

long (*volatile routine)(float) noexcept = &lroundf;

namespace {

bool takes_effect(const Mode& mode) {
  if (std::fesetround(mode.value) != 0 || std::fegetround() != mode.value)
    return false;
  volatile float one = 1.0f;
  volatile float tail = 0x1.8p-24f;  // 0.75 ulp of 1
  const float up = one + tail;
  const float down = -one - tail;
  const float next = 0x1.000002p0f;  // 1 + ulp
  switch (mode.value) {
    case FE_TONEAREST: return up == next && down == -next;
    case FE_UPWARD: return up == next && down == -1.0f;
    case FE_DOWNWARD: return up == 1.0f && down == -next;
    case FE_TOWARDZERO: return up == 1.0f && down == -1.0f;
    default: return false;
  }
}

}  // namespace

RoundingMode::RoundingMode(const Mode& mode) : honoured_(takes_effect(mode)) {}

bool arithmetic_raises_inexact() {
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile float one = 1.0f;
  volatile float tiny = 0x1p-30f;
  volatile float sum = one + tiny;
  (void)sum;
  const bool raised = std::fetestexcept(FE_INEXACT) != 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  return raised;
}

std::string describe(std::uint32_t w) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%08x (%a)", static_cast<unsigned>(w), static_cast<double>(binary32::float_of(w)));
  return text;
}

}  // namespace support
