# SPDX-License-Identifier: MIT
# PROGRAM under EMULATOR: to its end without an argument, and killed by
# SIGILL with one, which runs INSTRUCTION, one the emulated CPU lacks.  The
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
file(REMOVE_RECURSE ${WORKDIR})
if(NOT later MATCHES "^Illegal instruction")
  message(FATAL_ERROR "${INSTRUCTION} ended the program with '${later}', not SIGILL: the CPU the emulator "
                      "runs has it\n${out}")
endif()
string(REPLACE ";" " " emulator "${EMULATOR}")
message(STATUS "${INSTRUCTION} traps under ${emulator} (${later}), and the program runs to its end without it")
