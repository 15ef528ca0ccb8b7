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
void board_systick();
board::Tick board_tick = nullptr;

using Handler = void (*)();

struct VectorTable {
  std::uint32_t* initial_stack;
  Handler reset;
  Handler exceptions[14];  // NMI, hard fault, the other faults, the reserved words, SVCall to SysTick
};

extern const VectorTable board_vectors;

}  // extern "C"

// The processor takes its stack and its first instruction from here; the
// linker script puts the table at the start of flash (the Cortex-M0 has no
// VTOR to move it).  Every exception is a fault but SysTick, which a program
// may ask for (board::on_tick): the programs call no supervisor.
[[gnu::section(".vectors"), gnu::used]] const VectorTable board_vectors = {
    __stack_top,
    board_reset,
    {board_fault, board_fault, board_fault, board_fault, board_fault, board_fault, board_fault, board_fault,
     board_fault, board_fault, board_fault, board_fault, board_fault, board_systick},
};

// The exception frame is where the stack pointer was on entry; r4 keeps the
// stack 8-byte aligned beside lr, which holds EXC_RETURN, and popping that
// into pc returns from the exception.  Thumb-1, for every M-profile core.
[[gnu::naked]] void board_systick() {
  asm volatile(
      ".syntax unified\n\t"
      "push {r4, lr}\n\t"
      "add r0, sp, #8\n\t"
      "ldr r1, =board_tick\n\t"
      "ldr r1, [r1]\n\t"
      "cmp r1, #0\n\t"
      "beq 1f\n\t"
      "blx r1\n\t"
      "pop {r4, pc}\n"
      "1:\n\t"
      "bl board_fault\n\t"
      ".ltorg");
}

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

namespace {

auto& syst_csr = *reinterpret_cast<volatile std::uint32_t*>(0xE000E010);
auto& syst_rvr = *reinterpret_cast<volatile std::uint32_t*>(0xE000E014);
auto& syst_cvr = *reinterpret_cast<volatile std::uint32_t*>(0xE000E018);
auto& icsr = *reinterpret_cast<volatile std::uint32_t*>(0xE000ED04);
constexpr std::uint32_t enable = 1u << 0, tickint = 1u << 1, processor_clock = 1u << 2;
constexpr std::uint32_t pendstclr = 1u << 25;

}  // namespace

void board::on_tick(Tick tick) { board_tick = tick; }

void board::tick_in(std::uint32_t counts) {
  syst_csr = 0;
  syst_rvr = counts;
  syst_cvr = 0;  // any write clears it, and the count starts from the reload
  syst_csr = enable | tickint | processor_clock;
}

void board::count_from(std::uint32_t counts) {
  syst_csr = 0;
  syst_rvr = counts;
  syst_cvr = 0;
  syst_csr = enable | processor_clock;
}

std::uint32_t board::count() { return syst_cvr; }

void board::tick_off() {
  syst_csr = 0;
  icsr = pendstclr;
}

// The nops' end less two bytes a nop, with the Thumb bit, its address a
// word before them (Thumb-1 loads a literal no further ahead than 1020
// bytes); ARMv6-M has the nop hint, 2 bytes like every Thumb nop.
[[gnu::naked]] void board::pad(std::uint32_t) {
  asm volatile(
      ".syntax unified\n\t"
      "ldr r1, 1f\n\t"
      "b 3f\n\t"
      ".balign 4\n"
      "1:\n\t"
      ".word 2f\n"
      "3:\n\t"
      "lsls r0, r0, #1\n\t"
      "subs r1, r1, r0\n\t"
      "adds r1, #1\n\t"
      "bx r1\n\t"
      ".rept 1024\n\t"
      "nop\n\t"
      ".endr\n"
      "2:\n\t"
      "bx lr");
}
static_assert(board::pad_most == 1024, "the nops board::pad enters");

void board::exit(int status) {
  semihosting::exit_extended(status);
  for (;;) {
  }
}
