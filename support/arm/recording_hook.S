@ SPDX-License-Identifier: MIT
@ A profiler entry hook that records each entry instead of profiling it.
@ GCC's -pg enters it as "push {lr}; bl __gnu_mcount_nc": lr is the return
@ address into the instrumented function, and the word on the stack is that
@ function's own lr, which the hook must pop.  r0-r3 hold the function's
@ arguments and come back unchanged, and under the hard-float convention
@ s0-s15 as well: the function reads a floating-point argument from s0 after
@ the hook returns.  The entry recorded is the first argument: s0 there.
        .syntax unified
        .arm
        .text
        .global __gnu_mcount_nc
        .type   __gnu_mcount_nc, %function
__gnu_mcount_nc:
        push    {r0-r4, lr}
        mov     r4, sp
        bic     sp, sp, #7              @ the call below needs an 8-byte aligned stack
#ifdef __ARM_PCS_VFP
        vpush   {d0-d7}                 @ s0-s15, the function's floating-point arguments
        vmov    r0, s0                  @ the first of which is there, not in r0
#endif
        bl      lroundf_trace_hook      @ r0 is the function's first argument
#ifdef __ARM_PCS_VFP
        vpop    {d0-d7}
#endif
        mov     sp, r4
        pop     {r0-r4, lr}
        mov     ip, lr
        pop     {lr}
        bx      ip
        .size   __gnu_mcount_nc, . - __gnu_mcount_nc

        .section .note.GNU-stack, "", %progbits
