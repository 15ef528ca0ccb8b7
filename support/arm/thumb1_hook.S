@ SPDX-License-Identifier: MIT
@ The profiler entry hook in Thumb-1, which has no "pop {lr}": for the
@ Cortex-M0, and it runs as it is on the Cortex-M3.  GCC's -pg enters it as
@ "push {lr}; bl __gnu_mcount_nc": lr is the return address into the
@ instrumented function, and the word on the stack is that function's own lr.
@ The hook returns there with that word popped back into lr and r0-r3, the
@ function's arguments, unchanged, and under the hard-float convention s0-s15
@ as well: the function reads a floating-point argument from s0 after the
@ hook returns.  Built with LROUNDF_RECORDING_HOOK, it first records the entry
@ and its first argument, s0 under that convention (lroundf_trace_hook,
@ arm/trace.h); without, it only returns, for the sweep, and touches no
@ floating-point register.
        .syntax unified
        .thumb
        .text
        .global __gnu_mcount_nc
        .type   __gnu_mcount_nc, %function
__gnu_mcount_nc:
#ifdef LROUNDF_RECORDING_HOOK
        push    {r0-r4, lr}             @ then the pushed word at sp + 24
        mov     r4, sp
        mov     r1, sp
        lsrs    r1, r1, #3
        lsls    r1, r1, #3
        mov     sp, r1                  @ the call below needs an 8-byte aligned stack
#ifdef __ARM_PCS_VFP
        vpush   {d0-d7}                 @ s0-s15, the function's floating-point arguments
        vmov    r0, s0                  @ the first of which is there, not in r0
#endif
        bl      lroundf_trace_hook      @ r0 is the function's first argument
#ifdef __ARM_PCS_VFP
        vpop    {d0-d7}
#endif
        mov     sp, r4
        ldr     r0, [sp, #24]
        mov     lr, r0                  @ the function's own lr
        ldr     r0, [sp, #20]
        mov     ip, r0                  @ where to return
        pop     {r0-r4}
        add     sp, #8                  @ past the saved lr and the pushed word
        bx      ip
#else
        push    {r0, r1}                @ then the pushed word at sp + 8
        ldr     r0, [sp, #8]
        mov     r1, lr
        mov     lr, r0                  @ the function's own lr
        str     r1, [sp, #8]            @ where to return, in the pushed word's place
        pop     {r0, r1, pc}
#endif
        .size   __gnu_mcount_nc, . - __gnu_mcount_nc

        .section .note.GNU-stack, "", %progbits
