# SPDX-License-Identifier: MIT
# board_row(<machine> <prefix>): the row of the board table (boards, beside
# this) as <prefix>_core, _arch, _fpu, _dsp, _code_origin, _code_length,
# _data_origin, _data_length and _vectors; an unknown machine stops
# configure, naming the known ones.  cmake/Target.cmake checks the build
# against it, runtime.cmake links by it.
set(LROUNDF_BOARD_TABLE ${CMAKE_CURRENT_LIST_DIR}/boards)
set(board_columns core arch fpu dsp code_origin code_length data_origin data_length vectors)

function(board_row machine prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LROUNDF_BOARD_TABLE})
  file(STRINGS ${LROUNDF_BOARD_TABLE} lines REGEX "^[^#]")
  set(known)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields name)
    list(LENGTH fields count)
    list(LENGTH board_columns expected)
    if(NOT count EQUAL expected)
      message(FATAL_ERROR "${LROUNDF_BOARD_TABLE}: the row of ${name} has ${count} columns after the machine, "
                          "not ${expected} (${board_columns})")
    endif()
    if(name STREQUAL machine)
      foreach(column IN LISTS board_columns)
        list(POP_FRONT fields value)
        set(${prefix}_${column} ${value} PARENT_SCOPE)
      endforeach()
      return()
    endif()
    list(APPEND known ${name})
  endforeach()
  list(JOIN known " " known)
  message(FATAL_ERROR "LROUNDF_TARGET: BOARD=${machine} is not a board this project knows: "
                      "add its row to ${LROUNDF_BOARD_TABLE} (docs/adding-a-target.md).\n"
                      "The known boards: ${known}")
endfunction()
