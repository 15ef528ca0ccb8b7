# SPDX-License-Identifier: MIT
# The board runner ends a program that runs past its time limit and fails,
# naming it.
set(ENV{QEMU_BOARD_TIME_LIMIT} 1)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
string(FIND "${out}" "${PROGRAM} ran past its time limit" said)
if(rc EQUAL 0 OR said EQUAL -1)
  message(FATAL_ERROR "a program that never ends gave ${rc}, and: ${out}")
endif()
message(STATUS "ended and failed (${rc}): ${out}")
