@ SPDX-License-Identifier: MIT
@ A profiler entry hook that records each entry instead of profiling it.
@ GCC's -pg enters it as "push {lr}; bl __gnu_mcount_nc": lr is the return
@ address into the instrumented function, and the word on the stack is that
@ function's own lr, which the hook must pop.  r0-r3 hold the function's
@ arguments and come back unchanged.
        .syntax unified
        .arm
        .text
        .global __gnu_mcount_nc
        .type   __gnu_mcount_nc, %function
__gnu_mcount_nc:
        push    {r0-r4, lr}
        mov     r4, sp
        bic     sp, sp, #7              @ the call below needs an 8-byte aligned stack
        bl      lroundf_trace_hook      @ r0 is still the function's first argument
        mov     sp, r4
        pop     {r0-r4, lr}
        mov     ip, lr
        pop     {lr}
        bx      ip
        .size   __gnu_mcount_nc, . - __gnu_mcount_nc

        .section .note.GNU-stack, "", %progbits
