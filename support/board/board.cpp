// SPDX-License-Identifier: MIT
#include "board.h"

#include <cstddef>

#include "lroundf.h"

namespace {

// The semihosting operations a program on the board asks the debugger, here qemu, for.
enum : int {
  sys_write0 = 0x04,
  sys_get_cmdline = 0x15,
  sys_exit_extended = 0x20,
};
constexpr std::uint32_t application_exit = 0x20026;  // ADP_Stopped_ApplicationExit

int semihost(int operation, const void* argument) {
  register int r0 asm("r0") = operation;
  register const void* r1 asm("r1") = argument;
  asm volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

}  // namespace

namespace board {

void print(const char* text) { semihost(sys_write0, text); }

void exit(int status) {
  // The extended form carries the status itself, not only success or failure.
  const std::uint32_t block[2] = {application_exit, static_cast<std::uint32_t>(status)};
  semihost(sys_exit_extended, block);
  for (;;) {
  }
}

Line& Line::operator<<(const char* text) {
  while (*text != '\0' && size_ + 1 < sizeof text_)
    text_[size_++] = *text++;
  return *this;
}

Line& Line::operator<<(Hex h) {
  char digits[11] = "0x";
  for (int i = 0; i < 8; ++i)
    digits[2 + i] = "0123456789abcdef"[(h.value >> (28 - 4 * i)) & 0xF];
  digits[10] = '\0';
  return *this << digits;
}

Line& Line::operator<<(long long n) {
  char digits[24];
  char* p = digits + sizeof digits;
  *--p = '\0';
  unsigned long long magnitude = n < 0 ? 0 - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0)
    *--p = '-';
  return *this << p;
}

bool asked_for(int argc, char** argv, const char* test) {
  const char* a = argc > 1 ? argv[1] : "";
  while (*test != '\0' && *a == *test) {
    ++a;
    ++test;
  }
  return *a == '\0' && *test == '\0';
}

void Line::end() {
  text_[size_++] = '\n';
  text_[size_] = '\0';
  print(text_);
  size_ = 0;
}

}  // namespace board

// -- Start-up ---------------------------------------------------------------

extern "C" {

// From the linker script.
extern std::uint32_t __data_start[], __data_end[], __data_load[], __bss_start[], __bss_end[];

[[noreturn]] void board_reset();
[[noreturn]] void board_fault();

// A freestanding program must bring these, for the compiler's own use.
void* memcpy(void* to, const void* from, std::size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  while (n-- != 0)
    *d++ = *s++;
  return to;
}

void* memset(void* to, int value, std::size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  while (n-- != 0)
    *d++ = static_cast<unsigned char>(value);
  return to;
}

}  // extern "C"

namespace {

using Handler = void (*)();

// The vector table after the initial stack pointer (the linker script puts
// that word first): reset, then NMI, hard fault and the other exceptions,
// every one a fault here.
[[gnu::section(".vectors"), gnu::used]] const Handler vectors[15] = {
    board_reset, board_fault, board_fault, board_fault, board_fault, board_fault, board_fault, board_fault,
    board_fault, board_fault, board_fault, board_fault, board_fault, board_fault, board_fault,
};

// The command line split at spaces: the program's name, then its arguments.
char command_line[256];
char* arguments[8];

int split_arguments() {
  struct {
    char* buffer;
    int size;
  } block = {command_line, sizeof command_line - 1};
  if (semihost(sys_get_cmdline, &block) != 0)
    return 0;
  int argc = 0;
  for (char* p = command_line; *p != '\0' && argc < 8;) {
    while (*p == ' ')
      *p++ = '\0';
    if (*p == '\0')
      break;
    arguments[argc++] = p;
    while (*p != ' ' && *p != '\0')
      ++p;
  }
  return argc;
}

}  // namespace

void board_reset() {
  for (std::uint32_t *to = __data_start, *from = __data_load; to < __data_end;)
    *to++ = *from++;
  for (std::uint32_t* to = __bss_start; to < __bss_end;)
    *to++ = 0;
  const int argc = split_arguments();
  // Every program answers "linkage" with where the lroundf it calls lies
  // (linkage.cmake).
  if (board::asked_for(argc, arguments, "linkage")) {
    long (*volatile routine)(float) noexcept = &lroundf;
    (board::Line() << "lroundf at "
                   << board::Hex{static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(routine))})
        .end();
    board::exit(0);
  }
  board::exit(board_main(argc, arguments));
}

void board_fault() {
  board::print("fault: the processor took an exception\n");
  board::exit(3);
}
