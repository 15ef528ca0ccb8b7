// SPDX-License-Identifier: MIT
#include "support.h"

#include <cstdio>

namespace support {

// Prints the word's bits, then its float value exactly, as %a loses no digits.
std::string describe(std::uint32_t w) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%08x (%a)", static_cast<unsigned>(w), static_cast<double>(binary32::float_of(w)));
  return text;
}

}  // namespace support
