# SPDX-License-Identifier: MIT
# board_row(<machine> <prefix>): the row of the board table (boards, beside
# this) as <prefix>_core, _arch, _fpu, _dsp, _code_origin, _code_length,
# _data_origin, _data_length and _vectors; an unknown machine stops
# configure, naming the known ones, or the one it differs from in case alone.
# cmake/Target.cmake checks the build against it, runtime.cmake links by it.
set(lroundf_board_table ${CMAKE_CURRENT_LIST_DIR}/boards)
set(lroundf_board_columns core arch fpu dsp code_origin code_length data_origin data_length vectors)

function(board_row machine prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lroundf_board_table})
  file(STRINGS ${lroundf_board_table} lines REGEX "^[^#]")
  set(known)
  set(near)
  string(TOLOWER "${machine}" lower)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields name)
    list(LENGTH fields count)
    list(LENGTH lroundf_board_columns expected)
    if(NOT count EQUAL expected)
      message(FATAL_ERROR "${lroundf_board_table}: the row of ${name} has ${count} columns after the machine, "
                          "not ${expected} (${lroundf_board_columns})")
    endif()
    if(name STREQUAL machine)
      foreach(column IN LISTS lroundf_board_columns)
        list(POP_FRONT fields value)
        set(${prefix}_${column} ${value} PARENT_SCOPE)
      endforeach()
      return()
    endif()
    string(TOLOWER "${name}" lower_name)
    if(lower_name STREQUAL lower)
      set(near ${name})
    endif()
    list(APPEND known ${name})
  endforeach()
  # qemu's machine names are lower case: a case slip is not a new board.
  if(near)
    message(FATAL_ERROR "LROUNDF_TARGET: BOARD=${machine} is not a board this project knows: "
                        "did you mean ${near}?")
  endif()
  list(JOIN known " " known)
  message(FATAL_ERROR "LROUNDF_TARGET: BOARD=${machine} is not a board this project knows: "
                      "add its row to ${lroundf_board_table} (docs/adding-a-target.md).\n"
                      "The known boards: ${known}")
endfunction()
