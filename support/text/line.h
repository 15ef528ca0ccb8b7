// SPDX-License-Identifier: MIT
// A line of text built piece by piece, words in hex and numbers in decimal,
// where there may be no C library to format them: the checks build their
// messages with it on every platform, and the runner prints it.  Json writes
// the runner's result line with the same pieces.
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

// One JSON object on one line, its members in the order written and its
// strings escaped.  A script reads it, so nothing is cut off: it goes to put
// in pieces as it is built, and end() closes the object and the line.
class Json {
 public:
  using Put = void (*)(const char* text);
  explicit Json(Put put) : put_(put) {}
  Json(const Json&) = delete;
  Json& operator=(const Json&) = delete;

  Json& string(const char* key, const char* value);  // null for nullptr
  Json& hex(const char* key, Hex value);             // as the string "0x%08x"
  Json& number(const char* key, std::uint64_t value);
  Json& numbers(const char* key, const std::uint32_t* values, unsigned count);  // [v, ...]
  Json& boolean(const char* key, bool value);
  Json& null(const char* key);
  void end();

 private:
  void key(const char* name);
  void quoted(const char* text);
  void raw(const char* text);
  void raw(char c);

  Put put_;
  char pending_[64] = {};
  unsigned size_ = 0;
  bool first_ = true;
};

}  // namespace text

#endif
