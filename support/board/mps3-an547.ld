/* SPDX-License-Identifier: MIT */
/* qemu's MPS3 with the AN547 image (Cortex-M55), which starts in the Secure
   state: code in the Secure alias of the 512 KiB ITCM, 0x10000000, where the
   Secure vector table is at reset; data in the Secure alias of the 512 KiB
   DTCM, 0x30000000. */
MEMORY
{
  FLASH (rx) : ORIGIN = 0x10000000, LENGTH = 512K
  RAM (rwx)  : ORIGIN = 0x30000000, LENGTH = 512K
}
INCLUDE sections.ld
