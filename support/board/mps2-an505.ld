/* SPDX-License-Identifier: MIT */
/* qemu's MPS2 with the AN505 image (Cortex-M33), which starts in the Secure
   state: code in the Secure alias of the 4 MiB SSRAM, 0x10000000, where the
   Secure vector table is at reset; data in the Secure alias of the two 2 MiB
   SSRAMs, 0x38000000.  The Non-secure addresses of the AN385's map fault. */
MEMORY
{
  FLASH (rx) : ORIGIN = 0x10000000, LENGTH = 4M
  RAM (rwx)  : ORIGIN = 0x38000000, LENGTH = 4M
}
INCLUDE sections.ld
