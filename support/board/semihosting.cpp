// SPDX-License-Identifier: MIT
#include "semihosting.h"

#include <cstdint>

namespace {

enum : int {
  sys_write0 = 0x04,
  sys_get_cmdline = 0x15,
  sys_exit_extended = 0x20,
};
constexpr std::uint32_t application_exit = 0x20026;  // ADP_Stopped_ApplicationExit

int call(int operation, const void* argument) {
  register int r0 asm("r0") = operation;
  register const void* r1 asm("r1") = argument;
  asm volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

}  // namespace

namespace semihosting {

void write0(const char* text) { call(sys_write0, text); }

bool get_cmdline(char* buffer, int size) {
  struct {
    char* buffer;
    int size;
  } block = {buffer, size};
  return call(sys_get_cmdline, &block) == 0;
}

void exit_extended(int status) {
  // The extended form carries the status itself, not only success or failure.
  const std::uint32_t block[2] = {application_exit, static_cast<std::uint32_t>(status)};
  call(sys_exit_extended, block);
}

}  // namespace semihosting
