@ SPDX-License-Identifier: MIT
@ The profiler entry hook a profiled lroundf calls first, as
@ "push {lr}; bl __gnu_mcount_nc": it counts the call and returns with the
@ pushed word popped back into lr.  It keeps r0-r3 and touches no FPU
@ register, so s0-s15 are as they were under the hard-float convention too.
        .syntax unified
        .thumb
        .text
        .global __gnu_mcount_nc
        .type   __gnu_mcount_nc, %function
        .thumb_func
__gnu_mcount_nc:
        push    {r0, r1}
        ldr     r0, =hook_calls
        ldr     r1, [r0]
        adds    r1, r1, #1
        str     r1, [r0]
        pop     {r0, r1}
        mov     ip, lr
        pop     {lr}
        bx      ip
        .size   __gnu_mcount_nc, . - __gnu_mcount_nc
