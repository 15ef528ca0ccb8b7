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

# modules_in(<var> <dir>): the library's modules a build below <dir> made,
# as it links them, not the compile's own outputs.
function(modules_in var dir)
  file(GLOB_RECURSE found ${dir}/*lroundf.o)
  list(FILTER found EXCLUDE REGEX "/CMakeFiles/")
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# report_linked(<module>...): the script's result, for the proof record: it
# passed, and the SHA-256 of each module its programs linked, of which alone
# it shows anything.
function(report_linked)
  set(sums)
  foreach(module IN LISTS ARGN)
    file(SHA256 ${module} sum)
    list(APPEND sums ${sum})
  endforeach()
  lroundf_json_array(sums ${sums})
  lroundf_result(passed "" linked "${sums}")
endfunction()
