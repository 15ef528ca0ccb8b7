// SPDX-License-Identifier: MIT
#include "board.h"
#include "semihosting.h"

namespace board {

void print(const char* text) { semihosting::write0(text); }

Line& Line::operator<<(const char* text) {
  while (*text != '\0' && size_ + 1 < sizeof text_)
    text_[size_++] = *text++;
  return *this;
}

Line& Line::operator<<(Hex h) {
  char digits[11] = "0x";
  for (int i = 0; i < 8; ++i)
    digits[2 + i] = "0123456789abcdef"[(h.value >> (28 - 4 * i)) & 0xF];
  digits[10] = '\0';
  return *this << digits;
}

Line& Line::operator<<(long long n) {
  char digits[24];
  char* p = digits + sizeof digits;
  *--p = '\0';
  unsigned long long magnitude = n < 0 ? 0 - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0)
    *--p = '-';
  return *this << p;
}

void Line::end() {
  text_[size_++] = '\n';
  text_[size_] = '\0';
  print(text_);
  size_ = 0;
}

}  // namespace board
