// SPDX-License-Identifier: MIT
// A freestanding program must bring these, for the compiler's own use.
#include <cstddef>

extern "C" {

void* memcpy(void* to, const void* from, std::size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  while (n-- != 0)
    *d++ = *s++;
  return to;
}

void* memset(void* to, int value, std::size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  while (n-- != 0)
    *d++ = static_cast<unsigned char>(value);
  return to;
}

}  // extern "C"
