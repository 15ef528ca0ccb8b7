// SPDX-License-Identifier: MIT
#include "board.h"
#include "semihosting.h"

namespace board {

// Sends text out through semihosting; a Line takes two writes, its newline last.
void print(const char* text) { semihosting::write0(text); }

void print(const text::Line& line) {
  print(line.text());
  print("\n");
}

}  // namespace board
