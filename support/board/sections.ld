/* SPDX-License-Identifier: MIT */
/* The test programs' layout, for a board whose script names its FLASH and RAM
   regions and then includes this.  The stack grows down from the top of RAM. */
ENTRY(board_reset)

SECTIONS
{
  .text :
  {
    LONG(ORIGIN(RAM) + LENGTH(RAM))   /* the initial stack pointer */
    KEEP(*(.vectors))
    *(.text .text.*)
    *(.rodata .rodata.*)
    . = ALIGN(4);
  } > FLASH

  .ARM.exidx : { *(.ARM.exidx .ARM.exidx.*) } > FLASH

  .data :
  {
    __data_start = .;
    *(.data .data.*)
    . = ALIGN(4);
    __data_end = .;
  } > RAM AT > FLASH
  __data_load = LOADADDR(.data);

  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(4);
    __bss_end = .;
  } > RAM
}
