# SPDX-License-Identifier: MIT
# man -l renders the page with groff's warnings on; any warning fails.
set(ENV{MANWIDTH} 80)
execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l ${PAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man -l ${PAGE} (${rc}):\n${warnings}")
endif()
foreach(section NAME SYNOPSIS DESCRIPTION "RETURN VALUE" ERRORS)
  string(FIND "${page}" "\n${section}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the page has no ${section} section")
  endif()
endforeach()
message(STATUS "renders cleanly")
