# SPDX-License-Identifier: MIT
# Checks the shipped object's symbol table: lroundf is the one symbol it
# defines, and it refers to nothing but the symbols named in UNDEFINED.
execute_process(COMMAND ${NM} --defined-only --extern-only ${OBJECT}
                OUTPUT_VARIABLE defined RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "${NM} failed on ${OBJECT}")
endif()
execute_process(COMMAND ${NM} --undefined-only ${OBJECT} OUTPUT_VARIABLE undefined)

# Each line of nm ends in the symbol's name.
function(names_of text out)
  string(REGEX MATCHALL "[^ \n]+\n" lines "${text}")
  list(TRANSFORM lines STRIP)
  set(${out} ${lines} PARENT_SCOPE)
endfunction()
names_of("${defined}" defined)
names_of("${undefined}" undefined)
list(SORT undefined)
set(expected ${UNDEFINED})
list(SORT expected)

message(STATUS "defines: ${defined}")
message(STATUS "refers to: ${undefined}")
if(NOT "${defined}" STREQUAL "lroundf")
  message(FATAL_ERROR "the object must define lroundf alone, it defines: ${defined}")
endif()
if(NOT "${undefined}" STREQUAL "${expected}")
  message(FATAL_ERROR "the object must refer to [${expected}] alone, it refers to: [${undefined}]")
endif()
