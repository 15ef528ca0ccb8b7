# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# A check's test run through this script: cmake -DPART=<file> -DRUN=<file>
# -DTEST=<name> -DKEY=<object's key> -DOBJECT=<file> -DPROGRAM=<file>
# -DCOMMAND=<command> -P part.cmake, an argument's own semicolons in COMMAND
# as @LROUNDF_SC@ (cmake takes options after -P for its own).  The command's output passes through as it
# comes and its status decides the test as before; what it proved goes to
# PART, the test's part of the proof record (record.cmake).  A part that
# says "started" and nothing more is a run that never ended: a timeout or a
# crash of the runner.
include(${CMAKE_CURRENT_LIST_DIR}/json.cmake)
string(REPLACE "@LROUNDF_SC@" "\\;" command "${COMMAND}")

set(run "")
if(EXISTS ${RUN})
  file(READ ${RUN} run)
  string(STRIP "${run}" run)
endif()
json_string(run_json "${run}")
json_string(test_json "${TEST}")
json_string(key_json "${KEY}")
json_string(object_json "${OBJECT}")
json_string(program_json "${PROGRAM}")
json_strings(command_json ${command})
string(CONCAT head "\"run\": ${run_json}, \"test\": ${test_json}, \"object\": ${key_json}, \"object_file\": ${object_json},\n"
         " \"program\": ${program_json}, \"command\": ${command_json}")
file(WRITE ${PART} "{${head}, \"verdict\": null}\n")

execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
                ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)

# The runners' notes of scope and count (tests/checks/words.cpp), and the
# reason of a skip; "N checked" is the words a check ran over.
string(REPLACE ";" "," out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(notes)
set(words 0)
set(why "")
foreach(line IN LISTS lines)
  if(line MATCHES "SKIPPED: (.*)")
    set(why "${CMAKE_MATCH_1}")
  elseif(line MATCHES "([0-9]+)( words)? checked|only|alone")
    string(STRIP "${line}" line)
    list(APPEND notes "${line}")
    if(line MATCHES "([0-9]+)( words)? checked")
      math(EXPR words "${words} + ${CMAKE_MATCH_1}" OUTPUT_FORMAT DECIMAL)
    endif()
  endif()
endforeach()
if(NOT why STREQUAL "")
  set(verdict skipped)
elseif(rc STREQUAL "0")
  set(verdict passed)
else()
  set(verdict failed)
endif()
json_strings(notes_json ${notes})
json_string(why_json "${why}")
file(WRITE ${PART}.new "{${head},\n \"verdict\": \"${verdict}\", \"skipped_because\": ${why_json}, \"words\": ${words},"
                       " \"notes\": ${notes_json}}\n")
file(RENAME ${PART}.new ${PART})
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${TEST}: exit status ${rc}")
endif()
