// SPDX-License-Identifier: MIT
// A line of text built piece by piece, words in hex and numbers in decimal,
// where there may be no C library to format them: the checks build their
// messages with it on every runner, and the board prints it.
#ifndef LROUNDF_SUPPORT_TEXT_LINE_H
#define LROUNDF_SUPPORT_TEXT_LINE_H

#include <cstdint>

namespace text {

struct Hex {
  std::uint32_t value;
};

// What does not fit is cut off.
class Line {
 public:
  Line& operator<<(const char* text);
  Line& operator<<(Hex h);
  Line& operator<<(long long n);
  Line& operator<<(unsigned long long n);
  Line& operator<<(long n) { return *this << static_cast<long long>(n); }
  Line& operator<<(int n) { return *this << static_cast<long long>(n); }
  Line& operator<<(unsigned long n) { return *this << static_cast<unsigned long long>(n); }
  Line& operator<<(unsigned n) { return *this << static_cast<unsigned long long>(n); }
  const char* text() const { return text_; }

 private:
  char text_[200] = {};
  unsigned size_ = 0;
};

}  // namespace text

#endif
