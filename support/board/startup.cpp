// SPDX-License-Identifier: MIT
// From reset to the program's exit: the vector table, the image's start-up
// (the linker script, board.ld, lays it out) and the faults.
#include <cstdint>

#include "arguments.h"
#include "board.h"
#include "semihosting.h"

extern "C" {

// From the linker script.
extern std::uint32_t __stack_top[], __data_start[], __data_end[], __data_load[], __bss_start[], __bss_end[];
using Initialiser = void (*)();
extern const Initialiser __init_array_start[], __init_array_end[];

[[noreturn]] void board_reset();
[[noreturn]] void board_fault();

using Handler = void (*)();

struct VectorTable {
  std::uint32_t* initial_stack;
  Handler reset;
  Handler exceptions[14];  // NMI, hard fault, the other faults, the reserved words, SVCall to SysTick
};

extern const VectorTable board_vectors;

}  // extern "C"

// The processor takes its stack and its first instruction from here; the
// linker script puts the table at the start of flash.  Every exception is a
// fault: the programs enable no interrupt and call no supervisor.
[[gnu::section(".vectors"), gnu::used]] const VectorTable board_vectors = {
    __stack_top,
    board_reset,
    {board_fault, board_fault, board_fault, board_fault, board_fault, board_fault, board_fault, board_fault,
     board_fault, board_fault, board_fault, board_fault, board_fault, board_fault},
};

namespace {

[[noreturn, gnu::noinline]] void start() {
  for (std::uint32_t *to = __data_start, *from = __data_load; to < __data_end;)
    *to++ = *from++;
  for (std::uint32_t* to = __bss_start; to < __bss_end;)
    *to++ = 0;
  for (const Initialiser* init = __init_array_start; init < __init_array_end; ++init)
    (*init)();
  const board::Arguments a = board::arguments();
  board::exit(board_main(a.argc, a.argv));
}

}  // namespace

// The FPU, and MVE, which shares its registers, are off at reset: the first
// of their instructions faults (NOCP) until CPACR grants CP10 and CP11 full
// access.  The start-up proper is a function of its own, called only then,
// since the compiler may use them anywhere in it, its prologue too.
void board_reset() {
#if defined(__ARM_FP) || defined(__ARM_FEATURE_MVE)
  auto& cpacr = *reinterpret_cast<volatile std::uint32_t*>(0xE000ED88);
  cpacr = cpacr | 0xFu << 20;
  asm volatile("dsb\n\tisb" ::: "memory");  // the access takes effect before the next instruction
#endif
  start();
}

void board_fault() {
  board::print("fault: the processor took an exception\n");
  board::exit(3);
}

void board::exit(int status) {
  semihosting::exit_extended(status);
  for (;;) {
  }
}
