# SPDX-License-Identifier: MIT
# Checks that the object's disassembly has each of the given instructions in
# order (-DMNEMONICS=a;b;c): the floating-point operations done in hardware.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${OBJECT} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${OBJECT}")
endif()
set(rest "${dump}")
foreach(m IN LISTS MNEMONICS)
  string(FIND "${rest}" "\t${m}\t" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no ${m} (in order ${MNEMONICS}) in ${OBJECT}:\n${dump}")
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
  string(LENGTH "\t${m}\t" skip)
  string(SUBSTRING "${rest}" ${skip} -1 rest)
endforeach()
message(STATUS "found in order: ${MNEMONICS}")
