/* SPDX-License-Identifier: MIT */
#include "semihosting.h"

#include <stdint.h>

/* Traps to the debugger with the operation in r0 and its argument in r1; the result returns in r0.
   The memory clobber makes the compiler store pointed-to data first. */
static int call(int operation, const void* argument) {
  register int r0 __asm("r0") = operation;
  register const void* r1 __asm("r1") = argument;
  __asm volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

void semihosting_write(const char* text) { call(0x04, text); } /* SYS_WRITE0 */

void semihosting_exit(int status) {
  /* SYS_EXIT_EXTENDED: ADP_Stopped_ApplicationExit and the status itself. */
  const uint32_t block[2] = {0x20026, (uint32_t)status};
  call(0x20, block);
  /* Never returns, even if the host resumes execution. */
  for (;;) {
  }
}
