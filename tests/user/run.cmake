# SPDX-License-Identifier: MIT
# What the scripts of a user's project share.  Each works in WORKDIR, which
# a failure removes too: the message carries what the failing step printed,
# and foreign_build.cmake's, outside the build tree, is never left behind.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Json.cmake)

# fail(<message>): ends the test.
function(fail message)
  file(REMOVE_RECURSE ${WORKDIR})
  message(FATAL_ERROR "${message}")
endfunction()

# run([STATUS <var>] <command>...): runs a step, its output in `out`.  A
# step that fails ends the test with its output; with STATUS its exit status
# is handed back in <var> instead, for a step that may or must fail.
function(run)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "STATUS" "")
  execute_process(COMMAND ${arg_UNPARSED_ARGUMENTS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(arg_STATUS)
    set(${arg_STATUS} ${rc} PARENT_SCOPE)
  elseif(NOT rc EQUAL 0)
    list(JOIN arg_UNPARSED_ARGUMENTS " " command)
    fail("failed (${rc}): ${command}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# fields(<row> <var>...): a row of a script's table of cases, its fields
# (split at "|") into the variables in order.
function(fields row)
  string(REPLACE "|" ";" values "${row}")
  set(i 0)
  foreach(var IN LISTS ARGN)
    list(GET values ${i} value)
    set(${var} "${value}" PARENT_SCOPE)
    math(EXPR i "${i} + 1")
  endforeach()
endfunction()

# check_link_order(<build> <program>): the module or the library comes ahead
# of every library named beside it, libgcc and libm, on the link line as the
# build (Unix Makefiles) runs it.
function(check_link_order build program)
  file(READ ${build}/CMakeFiles/${program}.dir/link.txt line)
  separate_arguments(words UNIX_COMMAND "${line}")
  foreach(word IN LISTS words)
    if(word MATCHES "(^|/)(lib)?lroundf[^/]*\\.(o|obj|a)$|^-llroundf$")
      return()
    elseif(word MATCHES "^-l(gcc|m)$")
      fail("${program}: ${word} comes ahead of lroundf:\n${line}")
    endif()
  endforeach()
  fail("${program}: no lroundf on the link line:\n${line}")
endfunction()

# passed(): the script's result, for the proof record, and WORKDIR removed:
# it passed, and the SHA-256 of each module its builds made or installed
# below WORKDIR (as programs link them, not a compile's own output), of
# which alone it shows anything.
function(passed)
  file(GLOB_RECURSE modules ${WORKDIR}/*lroundf.o)
  list(FILTER modules EXCLUDE REGEX "/CMakeFiles/")
  set(sums)
  foreach(module IN LISTS modules)
    file(SHA256 ${module} sum)
    list(APPEND sums ${sum})
  endforeach()
  list(REMOVE_DUPLICATES sums)
  lroundf_json_array(sums ${sums})
  lroundf_result(passed "" linked "${sums}")
  file(REMOVE_RECURSE ${WORKDIR})
endfunction()
