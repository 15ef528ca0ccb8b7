// SPDX-License-Identifier: MIT
#include "support.h"

#include <cfenv>
#include <cstdio>

namespace support {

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
