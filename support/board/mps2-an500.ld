/* SPDX-License-Identifier: MIT */
/* qemu's MPS2 with the AN500 image (Cortex-M7): code in the 4 MiB SSRAM at 0,
   data in the SSRAM at 0x20000000, as on the AN385. */
MEMORY
{
  FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 4M
  RAM (rwx)  : ORIGIN = 0x20000000, LENGTH = 4M
}
INCLUDE sections.ld
