// SPDX-License-Identifier: MIT
#include "line.h"

namespace text {

namespace {

constexpr char digits_of[] = "0123456789abcdef";

// "0x" and eight digits.
struct HexDigits {
  explicit HexDigits(std::uint32_t value) {
    // The top nibble comes first: for 0x4B000000, i = 0 shifts by 28 and gives '4', i = 1 shifts
    // by 24 and gives 'b'. text[10] stays zero and ends the string.
    for (int i = 0; i < 8; ++i)
      text[2 + i] = digits_of[(value >> (28 - 4 * i)) & 0xF];
  }
  char text[11] = "0x";
};

// Enough for 2^64 - 1.
struct Decimal {
  explicit Decimal(unsigned long long n) {
    // Digits go in backwards from the last byte, which stays the terminator; testing after the
    // division makes 0 come out as "0".
    do {
      *--begin = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
  }
  char text[21] = {};
  // Points into this object's own text, so it must not outlive it; the callers use it within one
  // full expression.
  char* begin = text + sizeof text - 1;
};

}  // namespace

Line& Line::operator<<(const char* text) {
  // Keeps a byte for the terminator, so at most 199 characters fit.
  while (*text != '\0' && size_ + 1 < sizeof text_)
    text_[size_++] = *text++;
  text_[size_] = '\0';
  return *this;
}

Line& Line::operator<<(Hex h) { return *this << HexDigits(h.value).text; }

Line& Line::operator<<(unsigned long long n) { return *this << Decimal(n).begin; }

Line& Line::operator<<(long long n) {
  if (n < 0)
    *this << "-";
  // Negating as unsigned avoids signed overflow for the lowest value: -5 becomes 2^64 - 5, and 0
  // minus that wraps to 5.
  return *this << (n < 0 ? 0 - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n));
}

Json& Json::string(const char* key, const char* value) {
  this->key(key);
  if (value == nullptr)
    raw("null");
  else
    quoted(value);
  return *this;
}

Json& Json::hex(const char* key, Hex value) {
  this->key(key);
  quoted(HexDigits(value.value).text);
  return *this;
}

Json& Json::number(const char* key, std::uint64_t value) {
  this->key(key);
  raw(Decimal(value).begin);
  return *this;
}

Json& Json::numbers(const char* key, const std::uint32_t* values, unsigned count) {
  this->key(key);
  raw('[');
  for (unsigned i = 0; i < count; ++i) {
    raw(i == 0 ? "" : ", ");
    raw(Decimal(values[i]).begin);
  }
  raw(']');
  return *this;
}

Json& Json::boolean(const char* key, bool value) {
  this->key(key);
  raw(value ? "true" : "false");
  return *this;
}

Json& Json::null(const char* key) {
  this->key(key);
  raw("null");
  return *this;
}

void Json::end() {
  // The opening brace waits for the first key, so an object without members still needs both.
  raw(first_ ? "{}\n" : "}\n");
  put_(pending_);
  size_ = 0;
  pending_[0] = '\0';
  first_ = true;
}

void Json::key(const char* name) {
  raw(first_ ? "{" : ", ");
  first_ = false;
  quoted(name);
  raw(": ");
}

// The quote, the backslash and the control characters escaped; the rest,
// UTF-8 included, as it is.
void Json::quoted(const char* text) {
  raw('"');
  for (; *text != '\0'; ++text) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
    const auto c = static_cast<unsigned char>(*text);
    if (c == '"' || c == '\\') {
      raw('\\');
      raw(*text);
    } else if (c < 0x20) {
      const char escape[] = {'\\', 'u', '0', '0', digits_of[c >> 4], digits_of[c & 0xF], '\0'};
      raw(escape);
    } else {
      raw(*text);
    }
  }
  raw('"');
}

void Json::raw(const char* text) {
  while (*text != '\0')
    raw(*text++);
}

void Json::raw(char c) {
  // At 63 characters the buffer, already terminated, goes out and is then overwritten, so put_
  // must not keep the pointer. A piece may end inside an escape or a UTF-8 character.
  if (size_ + 1 == sizeof pending_) {
    put_(pending_);
    size_ = 0;
  }
  pending_[size_++] = c;
  pending_[size_] = '\0';
}

}  // namespace text
