# SPDX-License-Identifier: MIT
# PROGRAM under EMULATOR: to its end without an argument, and killed by
# SIGILL with one, which runs INSTRUCTION, one the emulated CPU lacks; and
# with one to its end on the CPU any, which has it.  The
# runs are in WORKDIR, where qemu-arm may dump the guest's core.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE control OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT control STREQUAL "0")
  message(FATAL_ERROR "without ${INSTRUCTION}, the program ended with '${control}', not 0:\n${out}")
endif()
execute_process(COMMAND ${EMULATOR} ${PROGRAM} later WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE later OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT later MATCHES "^Illegal instruction")
  file(REMOVE_RECURSE ${WORKDIR})
  message(FATAL_ERROR "${INSTRUCTION} ended the program with '${later}', not SIGILL: the CPU the emulator "
                      "runs has it\n${out}")
endif()
# The trap is the CPU's: on qemu-arm's `any`, which has every feature, the
# same instruction runs.
list(FIND EMULATOR -cpu at)
if(at EQUAL -1)
  message(FATAL_ERROR "the emulator names no -cpu: ${EMULATOR}")
endif()
math(EXPR at "${at} + 1")
set(any ${EMULATOR})
list(REMOVE_AT any ${at})
list(INSERT any ${at} any)
execute_process(COMMAND ${any} ${PROGRAM} later WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE anywhere OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${WORKDIR})
if(NOT anywhere STREQUAL "0")
  message(FATAL_ERROR "${INSTRUCTION} ended the program with '${anywhere}' on the CPU any too: the trap is not "
                      "the chosen CPU's\n${out}")
endif()
string(REPLACE ";" " " emulator "${EMULATOR}")
message(STATUS "${INSTRUCTION} traps under ${emulator} (${later}) and runs on the CPU any, and the program runs to its end without it")
