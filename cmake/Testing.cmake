# SPDX-License-Identifier: MIT
# The one rule that registers a test.  Each test says which object it proves
# something of, the shipped module (lroundf.o) or another the build makes
# (lroundf_register_object), or NONE; configure stops on a test that says
# neither.  Every test runs through scripts/verify --entry, which passes its
# output and status through and writes its entry of the proof record: its
# verdict, the structured result its program printed, its exit status or
# signal, and the SHA-256 of the object and the program as it started.  The
# record of a run is put together by the fixture's cleanup (docs/testing.md).
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "The tests run through Python 3.7 or later (cmake/Tools.cmake), and none was found: the "
                      "Debian package python3 brings it, or LROUNDF_PYTHON names one")
endif()
set(lroundf_proof_dir ${PROJECT_BINARY_DIR}/proof)
set(lroundf_record_program ${PROJECT_SOURCE_DIR}/scripts/verify)

include(${CMAKE_CURRENT_LIST_DIR}/Json.cmake)

# lroundf_register_object(<key> FILE <file> LINKED <file> RECORD <file>)
# An object whose tests the record keeps: its file, the file programs link
# and the record of the command that compiled it (cmake/compile-record), from
# which the record names its compiler, flags and sources.
function(lroundf_register_object key)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE;LINKED;RECORD" "")
  set_property(GLOBAL APPEND PROPERTY LROUNDF_OBJECTS ${key})
  foreach(field FILE LINKED RECORD)
    set_property(GLOBAL PROPERTY LROUNDF_OBJECT_${key}_${field} "${arg_${field}}")
  endforeach()
endfunction()

# lroundf_test(<name> OBJECT <key>|NONE [PROGRAM <file>] [LABELS <label>...]
#              [TIMEOUT <seconds>] [AFTER_RECORD] [PROPERTIES <property> <value>...]
#              COMMAND <command>...)
# PROGRAM is the program the command runs that links the object, whose bytes
# the entry records and which must not predate the object it links; a
# command that starts with a target runs its program, through the emulator
# when cross compiling, and that is the PROGRAM.  A test of the record
# itself runs AFTER_RECORD, outside it.
function(lroundf_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "AFTER_RECORD" "OBJECT;PROGRAM;TIMEOUT" "LABELS;PROPERTIES;COMMAND")
  if(NOT DEFINED arg_OBJECT)
    message(FATAL_ERROR "test ${name}: say which object it proves something of, OBJECT <key> or OBJECT NONE")
  endif()
  if(NOT arg_TIMEOUT)
    message(FATAL_ERROR "test ${name}: give it a TIMEOUT")
  endif()
  list(GET arg_COMMAND 0 first)
  if(TARGET ${first})
    list(POP_FRONT arg_COMMAND)
    list(PREPEND arg_COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${first}>)
    if(NOT arg_PROGRAM)
      set(arg_PROGRAM $<TARGET_FILE:${first}>)
    endif()
  endif()
  # The entry's command, which runs the test's and writes its entry.
  set(entry ${Python3_EXECUTABLE} ${lroundf_record_program} --entry ${lroundf_proof_dir} ${name}
            --timeout ${arg_TIMEOUT})
  if(NOT arg_OBJECT STREQUAL "NONE")
    get_property(file GLOBAL PROPERTY LROUNDF_OBJECT_${arg_OBJECT}_FILE)
    get_property(linked GLOBAL PROPERTY LROUNDF_OBJECT_${arg_OBJECT}_LINKED)
    if(NOT file)
      message(FATAL_ERROR "test ${name}: no object ${arg_OBJECT} is registered (lroundf_register_object)")
    endif()
    list(APPEND entry --object ${file} --linked ${linked})
  endif()
  if(arg_PROGRAM)
    list(APPEND entry --program ${arg_PROGRAM})
  endif()
  # ${arg_COMMAND} is expanded where it is used alone: an argument's own
  # semicolons survive that, not a copy into another list.
  if(arg_AFTER_RECORD)
    set(entry)
    set(recorded OFF)
    set(place DEPENDS proof_record)
  else()
    list(APPEND entry --)
    set(recorded ON)
    set(place FIXTURES_REQUIRED lroundf_proof)
  endif()
  add_test(NAME ${name} COMMAND ${entry} ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}" TIMEOUT ${arg_TIMEOUT} SKIP_RETURN_CODE 77
                       LROUNDF_OBJECT ${arg_OBJECT} ${place} ${arg_PROPERTIES})
  lroundf_declare_test(${name} ${arg_OBJECT} ${recorded} ${arg_LABELS})
endfunction()

# lroundf_declare_test(<name> <object key>|NONE <recorded> <label>...): the
# build's list of its tests, which the manifest is written from.
function(lroundf_declare_test name object recorded)
  lroundf_json_string(quoted "${name}")
  set(entry "{}")
  string(JSON entry SET "${entry}" name "${quoted}")
  if(object STREQUAL "NONE")
    string(JSON entry SET "${entry}" object null)
  else()
    lroundf_json_string(quoted "${object}")
    string(JSON entry SET "${entry}" object "${quoted}")
  endif()
  lroundf_json_bool(recorded "${recorded}")
  string(JSON entry SET "${entry}" recorded ${recorded})
  lroundf_json_array(labels ${ARGN})
  string(JSON entry SET "${entry}" labels "${labels}")
  set_property(GLOBAL APPEND PROPERTY LROUNDF_DECLARED_TESTS ${name})
  set_property(GLOBAL PROPERTY LROUNDF_DECLARED_TEST_${name} "${entry}")
endfunction()

# lroundf_unmet_test(<test> <what is missing> OBJECT <key>|NONE [LABELS ...]):
# the test that stands for those the missing need would have run.  It is
# skipped, naming what brings it, or failed where CI is set, so that CI
# cannot pass on less than the whole suite.
function(lroundf_unmet_test test missing)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "OBJECT" "LABELS")
  lroundf_test(${test} OBJECT ${arg_OBJECT} LABELS ${arg_LABELS} TIMEOUT 30
               COMMAND ${CMAKE_COMMAND} "-DMISSING=${missing}" -P ${PROJECT_SOURCE_DIR}/cmake/unmet.cmake)
endfunction()

# lroundf_missing_tool(<test> <tool variable> OBJECT <key>|NONE [LABELS ...]):
# the test of a tool lroundf_find_tool did not find.
function(lroundf_missing_tool test var)
  get_property(missing GLOBAL PROPERTY LROUNDF_TOOL_${var})
  lroundf_unmet_test(${test} "${missing}" ${ARGN})
endfunction()

# The tests of one directory and all below it.
function(lroundf_tests_below var dir)
  get_property(list DIRECTORY ${dir} PROPERTY TESTS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    lroundf_tests_below(below ${sub})
    list(APPEND list ${below})
  endforeach()
  set(${var} "${list}" PARENT_SCOPE)
endfunction()

# lroundf_declare_sweep(<test> <mode> <first> <last> [<scope>...]): the words a
# sweep test was registered to check, which verify holds its entry's range
# and count to.
function(lroundf_declare_sweep test mode first last)
  lroundf_json_string(quoted_mode "${mode}")
  lroundf_json_array(scope ${ARGN})
  set_property(GLOBAL PROPERTY LROUNDF_DECLARED_SWEEP_${test}
               "{\"mode\": ${quoted_mode}, \"first\": \"${first}\", \"last\": \"${last}\", \"scope\": ${scope}}")
endfunction()

# At the end of configure: every test has said what it proves something of,
# and the record's program is told which tests and objects the build has
# (proof/tests.json), generator expressions evaluated.
function(lroundf_write_test_manifest)
  lroundf_tests_below(tests ${PROJECT_SOURCE_DIR})
  get_property(declared GLOBAL PROPERTY LROUNDF_DECLARED_TESTS)
  set(json "{\"tests\": [], \"objects\": {}}")
  set(i 0)
  set(undeclared)
  foreach(test IN LISTS tests)
    if(NOT test IN_LIST declared)
      list(APPEND undeclared ${test})
      continue()
    endif()
    get_property(entry GLOBAL PROPERTY LROUNDF_DECLARED_TEST_${test})
    get_property(sweep GLOBAL PROPERTY LROUNDF_DECLARED_SWEEP_${test})
    if(sweep)
      string(JSON entry SET "${entry}" sweep "${sweep}")
    endif()
    string(JSON json SET "${json}" tests ${i} "${entry}")
    math(EXPR i "${i} + 1")
  endforeach()
  if(undeclared)
    list(JOIN undeclared ", " undeclared)
    message(FATAL_ERROR "tests that do not say which object they prove something of: ${undeclared} "
                        "(cmake/Testing.cmake: lroundf_test, OBJECT <key> or OBJECT NONE)")
  endif()
  get_property(objects GLOBAL PROPERTY LROUNDF_OBJECTS)
  foreach(key IN LISTS objects)
    set(object "{}")
    foreach(field FILE LINKED RECORD)
      get_property(value GLOBAL PROPERTY LROUNDF_OBJECT_${key}_${field})
      string(TOLOWER ${field} name)
      lroundf_json_string(quoted "${value}")
      string(JSON object SET "${object}" ${name} "${quoted}")
    endforeach()
    string(JSON json SET "${json}" objects ${key} "${object}")
  endforeach()
  file(GENERATE OUTPUT ${lroundf_proof_dir}/tests.json CONTENT "${json}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL lroundf_write_test_manifest)

# A run of the tests starts (its id, the last run's entries cleared) and
# ends with its record, which CTest adds to any selection of the tests.
add_test(NAME proof_setup COMMAND ${Python3_EXECUTABLE} ${lroundf_record_program} --start ${lroundf_proof_dir})
add_test(NAME proof_record COMMAND ${Python3_EXECUTABLE} ${lroundf_record_program} --record ${PROJECT_BINARY_DIR})
set_tests_properties(proof_setup PROPERTIES LABELS quick TIMEOUT 30 FIXTURES_SETUP lroundf_proof LROUNDF_OBJECT NONE)
set_tests_properties(proof_record PROPERTIES LABELS quick TIMEOUT 300 FIXTURES_CLEANUP lroundf_proof
                                             LROUNDF_OBJECT NONE)
lroundf_declare_test(proof_setup NONE OFF quick)
lroundf_declare_test(proof_record NONE OFF quick)
