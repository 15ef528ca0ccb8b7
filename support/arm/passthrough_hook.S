@ SPDX-License-Identifier: MIT
@ The least a profiler entry hook can do: return to the instrumented function
@ with its lr restored.  The sweeps link it in place of the C library's, whose
@ work would cost more than the routine's own under emulation.  The same
@ source assembles in ARM state and in Thumb-2 (Thumb-1 has thumb1_hook.S).
        .syntax unified
        .text
        .global __gnu_mcount_nc
        .type   __gnu_mcount_nc, %function
__gnu_mcount_nc:
        mov     ip, lr
        pop     {lr}
#if __ARM_ARCH_PROFILE == 'M'
        @ M-profile code is all Thumb, and a mov to pc is a plain branch.  A bx
        @ may be an exception return, and on a core with the Security Extension
        @ a secure function's too: there qemu leaves its translated code at
        @ every bx to check, which made the hook a sweep's dearest part on the
        @ Cortex-M33 and M55.
        mov     pc, ip
#else
        bx      ip
#endif
        .size   __gnu_mcount_nc, . - __gnu_mcount_nc

        .section .note.GNU-stack, "", %progbits
