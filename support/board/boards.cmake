# SPDX-License-Identifier: MIT
# lroundf_board_row(<machine> <prefix>): the row of the board table (boards, beside
# this) as <prefix>_core, _arch, _fpu, _dsp, _code_origin, _code_length,
# _data_origin, _data_length, _vectors and _qemu; an unknown machine stops
# configure, naming the known ones, or the one it differs from in case alone.
# cmake/Target.cmake checks the build against it, runtime.cmake links by it.
set(lroundf_board_table ${CMAKE_CURRENT_LIST_DIR}/boards)
set(lroundf_board_columns core arch fpu dsp code_origin code_length data_origin data_length vectors qemu)

function(lroundf_board_row machine prefix)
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

# lroundf_board_qemu(<machine> <version> <var>): <var> is empty where the installed
# qemu-system-arm has the machine, else what is missing, in a missing tool's
# words (cmake/Testing.cmake); <version> is the row's, the qemu it needs.
# The machines are asked of qemu once, at configure; its version only when
# it lacks the machine.
function(lroundf_board_qemu machine version var)
  if(NOT version MATCHES "^[0-9]+[.][0-9]+$")
    message(FATAL_ERROR "${lroundf_board_table}: the row of ${machine} has qemu '${version}': "
                        "its header says what it may be")
  endif()
  find_program(qemu qemu-system-arm NO_CACHE)
  if(NOT qemu)
    set(${var} "qemu-system-arm not found; the Debian package qemu-system-arm brings it" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${qemu} -M help RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE help)
  if(NOT rc EQUAL 0)
    string(STRIP "${help}" help)
    set(${var} "${qemu} -M help failed (${rc}): ${help}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCHALL "\n[^ \t\n]+" machines "\n${help}")
  list(TRANSFORM machines STRIP)
  if(machine IN_LIST machines)
    set(${var} "" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${qemu} --version OUTPUT_VARIABLE installed ERROR_QUIET)
  if(installed MATCHES "version ([0-9][^ \n]*)")
    set(installed ${CMAKE_MATCH_1})
  else()
    set(installed "of unknown version")
  endif()
  string(CONCAT missing "${qemu} ${installed} has no machine ${machine}: the board needs qemu-system-arm "
                       "${version} or later (${lroundf_board_table})")
  set(${var} "${missing}" PARENT_SCOPE)
endfunction()
