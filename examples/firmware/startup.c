/* SPDX-License-Identifier: MIT */
/* The least start-up: the vector table, .data copied and .bss zeroed, the FPU
   enabled where there is one, main, and its status out by semihosting. */
#include <stdint.h>

#include "semihosting.h"

extern uint32_t data_start[], data_end[], data_load[], bss_start[], bss_end[], stack_top[];
int main(void);
void reset(void);

__attribute__((section(".vectors"), used)) static void* const vectors[] = {stack_top, reset};

void reset(void) {
  for (uint32_t *to = data_start, *from = data_load; to < data_end;)
    *to++ = *from++;
  for (uint32_t* to = bss_start; to < bss_end;)
    *to++ = 0;
#ifdef __ARM_FP
  /* CPACR: full access to CP10 and CP11, before any floating-point code. */
  *(volatile uint32_t*)0xE000ED88 |= 0xFu << 20;
  __asm volatile("dsb\n\tisb" ::: "memory");
#endif
  semihosting_exit(main());
}
