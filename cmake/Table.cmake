# SPDX-License-Identifier: MIT
# The project's tables of rows, their columns parted by " | " (tests/kinds,
# tests/faults/faults, the CPUs of cmake/TargetTools.cmake), read a field at
# a time.

# lroundf_table_field(<var> <text var> [<separator>]): the text up to the next
# separator, " | " unless one is given, stripped, as <var>, and what follows
# it left in <text var>.  Strings, never lists: a field may hold semicolons.
function(lroundf_table_field var text_var)
  set(separator " | ")
  if(ARGC GREATER 2)
    set(separator "${ARGV2}")
  endif()
  set(text "${${text_var}}")
  string(FIND "${text}" "${separator}" at)
  if(at EQUAL -1)
    set(field "${text}")
    set(text "")
  else()
    string(SUBSTRING "${text}" 0 ${at} field)
    string(LENGTH "${separator}" skip)
    math(EXPR at "${at} + ${skip}")
    string(SUBSTRING "${text}" ${at} -1 text)
  endif()
  string(STRIP "${field}" field)
  set(${var} "${field}" PARENT_SCOPE)
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()
