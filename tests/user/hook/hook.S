@ SPDX-License-Identifier: MIT
@ A profiler entry hook that calls C code, hook_helper, on every entry of an
@ instrumented function.  With HOOK_KEEPS_VFP it keeps what the protocol asks
@ under the hard-float convention, r0-r3 and s0-s15 (d0-d7); without it, r0-r3
@ alone, and the helper's float result is left in s0.
        .syntax unified
        .text
        .global __gnu_mcount_nc
        .type   __gnu_mcount_nc, %function
__gnu_mcount_nc:
        push    {r0-r4, lr}             @ lr: where to return in the function
#ifdef HOOK_KEEPS_VFP
        vpush   {d0-d7}
#endif
        mov     r4, sp                  @ the helper gets an 8-byte aligned stack
        bic     r0, r4, #7
        mov     sp, r0
        bl      hook_helper
        mov     sp, r4
#ifdef HOOK_KEEPS_VFP
        vpop    {d0-d7}
#endif
        pop     {r0-r4, lr}
        mov     ip, lr
        pop     {lr}                    @ the function's own lr, pushed before the call
        bx      ip
        .size   __gnu_mcount_nc, . - __gnu_mcount_nc

        .section .note.GNU-stack, "", %progbits
