/* SPDX-License-Identifier: MIT */
/* qemu's MPS2 with the AN386 image (Cortex-M4 with FPU): the AN385's map,
   code in the 4 MiB SSRAM at 0, data in the SSRAM at 0x20000000. */
MEMORY
{
  FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 4M
  RAM (rwx)  : ORIGIN = 0x20000000, LENGTH = 4M
}
INCLUDE sections.ld
