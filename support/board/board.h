// SPDX-License-Identifier: MIT
// What a program on a bare-metal board gets of its runtime: its arguments,
// its output and its exit status, through semihosting, and a line of text to
// print; the runtime starts it (startup.cpp).  No C library.
#ifndef LROUNDF_SUPPORT_BOARD_H
#define LROUNDF_SUPPORT_BOARD_H

#include <cstdint>

namespace board {

void print(const char* text);
[[noreturn]] void exit(int status);

struct Hex {
  std::uint32_t value;
};

// A line built piece by piece and printed whole by its end().
class Line {
 public:
  Line& operator<<(const char* text);
  Line& operator<<(Hex h);
  Line& operator<<(long long n);
  Line& operator<<(long n) { return *this << static_cast<long long>(n); }
  Line& operator<<(int n) { return *this << static_cast<long long>(n); }
  Line& operator<<(unsigned n) { return *this << static_cast<long long>(n); }
  void end();

 private:
  char text_[200];
  unsigned size_ = 0;
};

// Whether the program was asked for the test of that name (argv[1]).
bool asked_for(int argc, char** argv, const char* test);

}  // namespace board

// What a program defines: argv[0] is the program, argv[1] its first
// argument.  It returns its exit status.
int board_main(int argc, char** argv);

#endif
