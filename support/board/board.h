// SPDX-License-Identifier: MIT
// What a program on a bare-metal board gets of its runtime: its arguments,
// its output and its exit status, through semihosting; the runtime starts it
// (startup.cpp).  No C library.
#ifndef LROUNDF_SUPPORT_BOARD_H
#define LROUNDF_SUPPORT_BOARD_H

#include <cstdint>

#include "line.h"

namespace board {

void print(const char* text);
[[noreturn]] void exit(int status);

// The line and a newline.
void print(const text::Line& line);

// SysTick, which the programs leave off but to preempt a call: `tick` is
// called from its exception with the frame the core pushed (frame[6] is the
// interrupted program counter); without one, the exception is a fault.
using Tick = void (*)(const std::uint32_t* frame);
void on_tick(Tick tick);
// SysTick counting down from `counts` (1 to 2^24 - 1) on the processor's
// clock, with its exception at zero (tick_in) or without (count_from), its
// current value (count), or off.
void tick_in(std::uint32_t counts);
void count_from(std::uint32_t counts);
std::uint32_t count();
void tick_off();

// Exactly `n` instructions (n < pad_most) before it returns: nops in a row,
// entered n from their end.
constexpr std::uint32_t pad_most = 1024;
void pad(std::uint32_t n);

}  // namespace board

// What a program defines: argv[0] is the program, argv[1] its first
// argument.  It returns its exit status.
int board_main(int argc, char** argv);

#endif
