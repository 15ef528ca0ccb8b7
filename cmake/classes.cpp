// SPDX-License-Identifier: MIT
// The classes of the input as this target compiles them, for configure to
// read (cmake/Compiler.cmake, lroundf_ask_classes): each class's name and the
// word of |x| it begins at, in their order, as a line of text the object
// keeps.  The words are binary32.h's own; the assertions hold each one to
// class_of, so that the line says what the routine's tests classify by.
#include <cstddef>
#include <cstdint>

#include "binary32.h"

namespace {

using binary32::Class;

struct Begins {
  Class klass;
  std::uint32_t from;
};

constexpr Begins classes[] = {
    {Class::small, 0},
    {Class::adjusted, binary32::adjusted_from},
    {Class::integral, binary32::integral_from},
    {Class::saturated, binary32::saturated_from<long>},
};

// Each word is of its class, the word before it of the class before, and the
// last class reaches the largest magnitude.
constexpr bool begins_each_class() {
  constexpr std::size_t count = sizeof classes / sizeof classes[0];
  for (std::size_t i = 0; i < count; ++i) {
    if (binary32::class_of<long>(classes[i].from) != classes[i].klass)
      return false;
    if (i > 0 && binary32::class_of<long>(classes[i].from - 1) != classes[i - 1].klass)
      return false;
  }
  return classes[0].from == 0 && binary32::class_of<long>(~binary32::sign_mask) == classes[count - 1].klass;
}
static_assert(begins_each_class(), "each word begins its class, in order, and the last class reaches the top");

struct Line {
  char text[128];
};

constexpr Line line() {
  Line l{};
  int n = 0;
  const auto put = [&](const char* s) {
    while (*s != '\0')
      l.text[n++] = *s++;
  };
  put("lroundf classes:");
  for (const Begins& b : classes) {
    put(" ");
    put(binary32::name_of(b.klass));
    put("=0x");
    for (int shift = 28; shift >= 0; shift -= 4)
      l.text[n++] = "0123456789abcdef"[(b.from >> shift) & 0xf];
  }
  return l;
}

// Kept whatever the flags' optimisation.
[[gnu::used]] constexpr Line classes_line = line();

}  // namespace
