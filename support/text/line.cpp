// SPDX-License-Identifier: MIT
#include "line.h"

namespace text {

Line& Line::operator<<(const char* text) {
  while (*text != '\0' && size_ + 1 < sizeof text_)
    text_[size_++] = *text++;
  text_[size_] = '\0';
  return *this;
}

Line& Line::operator<<(Hex h) {
  char digits[11] = "0x";
  for (int i = 0; i < 8; ++i)
    digits[2 + i] = "0123456789abcdef"[(h.value >> (28 - 4 * i)) & 0xF];
  digits[10] = '\0';
  return *this << digits;
}

Line& Line::operator<<(unsigned long long n) {
  char digits[21];
  char* p = digits + sizeof digits;
  *--p = '\0';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return *this << p;
}

Line& Line::operator<<(long long n) {
  if (n < 0)
    *this << "-";
  return *this << (n < 0 ? 0 - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n));
}

}  // namespace text
