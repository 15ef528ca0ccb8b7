// SPDX-License-Identifier: MIT
// What a program on a bare-metal board gets of its runtime: its arguments,
// its output and its exit status, through semihosting; the runtime starts it
// (startup.cpp).  No C library.
#ifndef LROUNDF_SUPPORT_BOARD_H
#define LROUNDF_SUPPORT_BOARD_H

#include "line.h"

namespace board {

void print(const char* text);
[[noreturn]] void exit(int status);

// The line and a newline.
void print(const text::Line& line);

}  // namespace board

// What a program defines: argv[0] is the program, argv[1] its first
// argument.  It returns its exit status.
int board_main(int argc, char** argv);

#endif
