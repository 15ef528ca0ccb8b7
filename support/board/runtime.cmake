# SPDX-License-Identifier: MIT
# lroundf_board_runtime(<target> <machine>): the object library of the bare-metal
# runtime, with what every program on the board compiles and links with:
# board.ld, given the board's row of the table (boards).  support/ and the
# consumer project both build theirs with it.
set(lroundf_board_dir ${CMAKE_CURRENT_LIST_DIR})
include(${lroundf_board_dir}/boards.cmake)
function(lroundf_board_runtime target machine)
  lroundf_board_row(${machine} row)
  set(symbols)
  foreach(column code_origin code_length data_origin data_length vectors)
    list(APPEND symbols -Wl,--defsym=__board_${column}=${row_${column}})
  endforeach()
  add_library(${target} OBJECT)
  target_sources(${target} PRIVATE ${lroundf_board_dir}/startup.cpp ${lroundf_board_dir}/arguments.cpp
                                   ${lroundf_board_dir}/text.cpp ${lroundf_board_dir}/semihosting.cpp
                                   ${lroundf_board_dir}/memory.cpp ${lroundf_board_dir}/../text/line.cpp)
  target_include_directories(${target} PUBLIC ${lroundf_board_dir} ${lroundf_board_dir}/../text)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PUBLIC -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics
                                          -fno-builtin $<$<CXX_COMPILER_ID:GNU>:-fno-tree-loop-distribute-patterns>)
  # Nothing but libgcc, which brings the floating-point routines: no C
  # library, whose libm would bring an lroundf of its own.  Its objects carry
  # no stack note, which means nothing without an operating system: say so
  # rather than have the linker warn.
  target_link_options(${target} INTERFACE -nostdlib ${symbols} -T${lroundf_board_dir}/board.ld -Wl,-z,noexecstack)
  target_link_libraries(${target} INTERFACE gcc)
  # The script edited relinks; the table edited reconfigures (board_row).
  set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${lroundf_board_dir}/board.ld)
endfunction()
