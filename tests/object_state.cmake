# SPDX-License-Identifier: MIT
# The object keeps no state: no section it allocates is writable or
# thread-local with a size, so a call has nothing to read but its argument.
execute_process(COMMAND ${READELF} -S -W ${OBJECT} OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "${READELF} failed on ${OBJECT}")
endif()
# Each section's line from its "[Nr]" on, the bracket made a colon: a list
# element that starts with "]" is not parted from the next, and every line
# would be one.
string(REPLACE "]" ":" sections "${sections}")
string(REGEX MATCHALL ": [^\n]*" lines "${sections}")
set(state)
foreach(line IN LISTS lines)
  # Name, type, address, offset, size, entry size, flags, link, info, alignment.
  if(line MATCHES "^: +([^ ]*) +[A-Z_0-9]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+) +[0-9a-f]+ +([A-Za-z]*) +[0-9]+ +[0-9]+ +[0-9]+$")
    set(name ${CMAKE_MATCH_1})
    set(size ${CMAKE_MATCH_2})
    set(flags "${CMAKE_MATCH_3}")
    if(flags MATCHES "A" AND flags MATCHES "[WT]" AND NOT size MATCHES "^0+$")
      list(APPEND state "${name} (${flags}, 0x${size} bytes)")
    endif()
  endif()
endforeach()
if(state)
  list(JOIN state ", " state)
  message(FATAL_ERROR "the object keeps state: ${state}")
endif()
message(STATUS "no writable or thread-local section with a size")
