# SPDX-License-Identifier: MIT
# lroundf_board_row(<machine> <prefix>): the row of the board table (boards, beside
# this) as <prefix>_core, _arch, _fpu, _dsp, _code_origin, _code_length,
# _data_origin, _data_length, _vectors and _qemu; an unknown machine stops
# configure, naming the known ones, or the one it differs from in case alone.
# lroundf_check_board, below, checks the build against it, runtime.cmake links by it.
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

# lroundf_board_qemu(<machine> <version> <var>): the qemu-system-arm the board
# runner runs, found once, as lroundf_qemu_system_arm (its bare name where none
# is found); <var> is empty where it has the machine, else what is missing,
# in a missing tool's words (cmake/Testing.cmake); <version> is the row's,
# the qemu it needs.  The machines are asked of qemu once, at configure; its
# version only when it lacks the machine.
function(lroundf_board_qemu machine version var)
  if(NOT version MATCHES "^[0-9]+[.][0-9]+$")
    message(FATAL_ERROR "${lroundf_board_table}: the row of ${machine} has qemu '${version}': "
                        "its header says what it may be")
  endif()
  lroundf_find_tool(lroundf_qemu_system_arm qemu-system-arm qemu-system-arm)
  if(NOT lroundf_qemu_system_arm)
    set(lroundf_qemu_system_arm qemu-system-arm PARENT_SCOPE)
    get_property(missing GLOBAL PROPERTY LROUNDF_TOOL_lroundf_qemu_system_arm)
    set(${var} "${missing}" PARENT_SCOPE)
    return()
  endif()
  set(qemu ${lroundf_qemu_system_arm})
  set(lroundf_qemu_system_arm ${qemu} PARENT_SCOPE)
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

# lroundf_check_board(): the declared board's core (lroundf_board_*) must run
# the build's code (the compiler's lroundf_macro_*, cmake/Target.cmake), which
# would otherwise fault at its first instruction the core lacks, or lock up at
# reset.  The architectures' chain and the FPU's ranks are the table's
# allowed values, which its header names.
function(lroundf_check_board)
  # The M-profile architectures, each with those whose code its cores run:
  # v7-M is v6-M's superset, v7E-M v7-M's with DSP, v8-M Mainline v7E-M's and
  # Baseline's (DSP optional), v8.1-M Mainline v8-M Mainline's.
  set(m_runs_v6-M v6-M)
  set(m_runs_v7-M v6-M v7-M)
  set(m_runs_v7E-M v6-M v7-M v7E-M)
  set(m_runs_v8-M.base v6-M v8-M.base)
  set(m_runs_v8-M.main v6-M v7-M v7E-M v8-M.base v8-M.main)
  set(m_runs_v8.1-M.main ${m_runs_v8-M.main} v8.1-M.main)
  set(fpu_ranks none single double)
  list(FIND fpu_ranks "${lroundf_board_fpu}" has)
  if(NOT DEFINED m_runs_${lroundf_board_arch} OR has EQUAL -1 OR NOT lroundf_board_dsp MATCHES "^(yes|no)$")
    message(FATAL_ERROR "${lroundf_board_table}: the row of ${lroundf_board} has architecture '${lroundf_board_arch}', FPU "
                        "'${lroundf_board_fpu}', DSP '${lroundf_board_dsp}': its header lists what each may be")
  endif()
  set(arch "not M-profile")
  foreach(candidate 8_1M_MAIN:v8.1-M.main 8M_MAIN:v8-M.main 8M_BASE:v8-M.base 7EM:v7E-M 7M:v7-M 6M:v6-M)
    string(REPLACE ":" ";" candidate ${candidate})
    list(GET candidate 0 macro)
    if(NOT lroundf_macro___ARM_ARCH_${macro}__ STREQUAL "")
      list(GET candidate 1 arch)
      break()
    endif()
  endforeach()
  set(fpu none)
  if(NOT lroundf_macro___ARM_FP STREQUAL "")
    math(EXPR single "${lroundf_macro___ARM_FP} & 4")
    math(EXPR double "${lroundf_macro___ARM_FP} & 8")
    if(double)
      set(fpu double)
    elseif(single)
      set(fpu single)
    endif()
  endif()
  set(dsp no)
  if(NOT lroundf_macro___ARM_FEATURE_DSP STREQUAL "")
    set(dsp yes)
  endif()
  set(lacks)
  if(NOT arch IN_LIST m_runs_${lroundf_board_arch})
    list(APPEND lacks "it runs ${lroundf_board_arch} code, and the build is ${arch}")
  endif()
  list(FIND fpu_ranks ${fpu} needed)
  if(has LESS needed AND lroundf_board_fpu STREQUAL none)
    list(APPEND lacks "it has no FPU, and the build uses a ${fpu}-precision one")
  elseif(has LESS needed)
    list(APPEND lacks "its FPU is single precision, and the build's double")
  endif()
  if(dsp AND NOT lroundf_board_dsp)
    list(APPEND lacks "it has no DSP extension, which the build uses")
  endif()
  if(lacks)
    list(JOIN lacks "; " lacks)
    string(REPLACE ";" " " flags "${lroundf_compiler_flags}")
    message(FATAL_ERROR "LROUNDF_TARGET: BOARD=${lroundf_board}'s core, a ${lroundf_board_core}, cannot run this build's code: "
                        "${lacks}.\n"
                        "  the board: ${lroundf_board_core}, ${lroundf_board_arch}, FPU ${lroundf_board_fpu}, DSP ${lroundf_board_dsp} "
                        "(${lroundf_board_table})\n"
                        "  the build: ${arch}, FPU ${fpu}, DSP ${dsp} (${CMAKE_CXX_COMPILER} ${flags})\n"
                        "Declare a board whose core runs it, or build for the board's core.")
  endif()
endfunction()
