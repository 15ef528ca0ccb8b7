/* SPDX-License-Identifier: MIT */
/* The programs' layout on every board.  The board's row of the table (boards)
   comes as symbols, which runtime.cmake defines on the link line:
     __board_code_origin, __board_code_length   where the image is linked and loaded
     __board_data_origin, __board_data_length   .data, .bss and the stack
     __board_vectors                            where the core reads its vector table at reset
   GNU ld takes symbols in MEMORY, but takes a missing one there as 0 and
   still exits with 0: hence the assertion.  A section's address must not
   be a forward reference, and the symbols come ahead of the script, since
   the compiler driver passes -T after the other linker options.  The stack
   grows down from the top of data; the start-up (startup.cpp) reads the
   symbols defined here. */
ASSERT(DEFINED(__board_code_origin) && DEFINED(__board_code_length) && DEFINED(__board_data_origin)
       && DEFINED(__board_data_length) && DEFINED(__board_vectors),
       "board.ld: the board's memory is not defined: link with board_runtime() (support/board/runtime.cmake)")

ENTRY(board_reset)

MEMORY
{
  CODE (rx)  : ORIGIN = __board_code_origin, LENGTH = __board_code_length
  DATA (rwx) : ORIGIN = __board_data_origin, LENGTH = __board_data_length
}

__stack_top = ORIGIN(DATA) + LENGTH(DATA);

SECTIONS
{
  .text __board_vectors :
  {
    KEEP(*(.vectors))
    *(.text .text.*)
    *(.rodata .rodata.*)
    . = ALIGN(4);
  } > CODE

  .ARM.exidx : { *(.ARM.exidx .ARM.exidx.*) } > CODE

  /* The dynamic initialisers, those with a priority first, in its order. */
  .init_array :
  {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  } > CODE

  .data :
  {
    __data_start = .;
    *(.data .data.*)
    . = ALIGN(4);
    __data_end = .;
  } > DATA AT > CODE
  __data_load = LOADADDR(.data);

  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(4);
    __bss_end = .;
  } > DATA
}

ASSERT(__board_vectors >= __board_code_origin && __board_vectors < __board_code_origin + __board_code_length,
       "board.ld: the vector base is outside the board's code memory")
/* VTOR drops the low 7 bits of the address. */
ASSERT(__board_vectors % 128 == 0, "board.ld: the vector base is not 128-byte aligned")
