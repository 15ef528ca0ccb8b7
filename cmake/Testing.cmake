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
#              [TIMEOUT <seconds>] [AFTER_RECORD] [PROMISES <R-...>...]
#              [PROPERTIES <property> <value>...] [TOOLS <tool variable>...]
#              [RUNS] [UNMET <what is missing>] [ONLY_UNMET] COMMAND <command>...)
# PROGRAM is the program the command runs that links the object, whose bytes
# the entry records and which must not predate the object it links; a
# command that starts with a target runs its program, through the emulator
# when cross compiling, and that is the PROGRAM.  A test of the record
# itself runs AFTER_RECORD, outside it.  PROMISES are those the test backs,
# for the manifest.  A test needs each of its TOOLS (lroundf_find_tool), and
# one that RUNS a target's program needs something to run it
# (cmake/Target.cmake: lroundf_run_unmet).  A test whose need is UNMET, or
# is one of those, stands for it: skipped, naming what brings it, or failed
# where CI is set, so that CI cannot pass on less than the whole suite.  A
# test ONLY_UNMET is that stand-in alone, and nothing where its needs are met.
function(lroundf_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "AFTER_RECORD;RUNS;ONLY_UNMET" "OBJECT;PROGRAM;TIMEOUT;UNMET"
                        "LABELS;PROPERTIES;COMMAND;PROMISES;TOOLS")
  if(NOT DEFINED arg_OBJECT)
    message(FATAL_ERROR "test ${name}: say which object it proves something of, OBJECT <key> or OBJECT NONE")
  endif()
  foreach(tool IN LISTS arg_TOOLS)
    if(NOT ${tool} AND NOT DEFINED arg_UNMET)
      get_property(arg_UNMET GLOBAL PROPERTY LROUNDF_TOOL_${tool})
      if(arg_UNMET STREQUAL "")
        message(FATAL_ERROR "test ${name} needs ${tool}, which lroundf_find_tool never looked for")
      endif()
    endif()
  endforeach()
  if(arg_RUNS AND NOT lroundf_runs_programs AND NOT DEFINED arg_UNMET)
    set(arg_UNMET "${lroundf_run_unmet}")
  endif()
  if(arg_ONLY_UNMET AND NOT DEFINED arg_UNMET)
    return()
  endif()
  if(DEFINED arg_UNMET)
    set(arg_TIMEOUT 30)
    set(arg_PROGRAM)
    set(arg_COMMAND ${CMAKE_COMMAND} "-DMISSING=${arg_UNMET}" -P ${PROJECT_SOURCE_DIR}/cmake/unmet.cmake)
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
  lroundf_declare_test(${name} ${arg_OBJECT} ${recorded} "${arg_PROMISES}" ${arg_LABELS})
endfunction()

# lroundf_declare_test(<name> <object key>|NONE <recorded> <promises> <label>...):
# the build's list of its tests, which the manifest is written from.
function(lroundf_declare_test name object recorded promises)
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
  lroundf_json_array(promises ${promises})
  string(JSON entry SET "${entry}" promises "${promises}")
  set_property(GLOBAL APPEND PROPERTY LROUNDF_DECLARED_TESTS ${name})
  set_property(GLOBAL PROPERTY LROUNDF_DECLARED_TEST_${name} "${entry}")
endfunction()



# The words a table's placeholders stand for (tests/kinds).
set(lroundf_table_mode to_nearest upward downward toward_zero)
set(lroundf_table_directed upward downward toward_zero)
set(lroundf_table_first)
foreach(digit 0 1 2 3 4 5 6 7 8 9 a b c d e f)
  list(APPEND lroundf_table_first 0x${digit}0000000)
endforeach()
set(lroundf_tests_table ${PROJECT_SOURCE_DIR}/tests/kinds)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lroundf_tests_table})

# lroundf_table_object(<variant>|"" [LINKED <file>] PROGRAMS <program> <target>...):
# an object whose tests the table's rows are, the shipped module or a
# variant's, named by the builder of its programs (tests/board,
# tests/hosted.cmake): PROGRAMS names the target of each program of the
# table's it builds, LINKED the module file they link where it is not the
# object's own.  The tests beside the module are registered with the
# shipped one's.
function(lroundf_table_object variant)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LINKED" "PROGRAMS")
  set(key lroundf.o)
  if(variant)
    set(key ${variant})
  endif()
  set_property(GLOBAL APPEND PROPERTY LROUNDF_TABLE_OBJECTS ${key})
  set_property(GLOBAL PROPERTY LROUNDF_TABLE_${key}_PROGRAMS ${arg_PROGRAMS})
  set_property(GLOBAL PROPERTY LROUNDF_TABLE_${key}_LINKED ${arg_LINKED})
endfunction()

# lroundf_table_tests(): the tests of the table's rows (tests/kinds), for each
# object named, each through lroundf_test, once every program is built.
function(lroundf_table_tests)
  get_property(keys GLOBAL PROPERTY LROUNDF_TABLE_OBJECTS)
  file(READ ${lroundf_tests_table} table)
  set(tests ${PROJECT_SOURCE_DIR}/tests)
  # The target's properties a row may need, each a condition of the build's.
  # A sanitizer instruments the objects the build compiles, not a variant
  # its own command compiles (cmake/Module.cmake).
  set(facts board "lroundf_bare_metal" operating_system "NOT lroundf_bare_metal" host "NOT CMAKE_CROSSCOMPILING"
            ARM "lroundf_arm_eabi" profiled "LROUNDF_PROFILE" calls_recorded "TARGET lroundf_trace"
            runtime_calls "lroundf_runtime_calls" float_instructions "float_instructions"
            not_under_a_sanitizer "NOT lroundf_sanitized" object_uninstrumented "NOT lroundf_sanitized OR variant"
            same_code_core "TARGET lroundf_same_code" installs "LROUNDF_INSTALL" board_declared "TARGET lroundf_board"
            emulator_CPU_from_attributes "lroundf_emulator_cpu_from STREQUAL attributes"
            lint "LROUNDF_LINT" count_driver "TARGET lroundf_count_driver"
            benchmarks "PROJECT_IS_TOP_LEVEL AND NOT CMAKE_CROSSCOMPILING"
            hard-float_hook_protocol "TARGET hook_keeps_s0" firmware_board "lroundf_board STREQUAL mps2-an385 AND LROUNDF_PROFILE AND LROUNDF_INSTALL"
            later_instruction "TARGET later_instruction" coverage_fault "TARGET fault_checks.coverage"
            second_compiler "lroundf_second_compiler")
  foreach(key IN LISTS keys)
    set(variant "")
    set(target lroundf_object)
    set(prefix "")
    set(compiler)
    string(REPLACE "," ";" scope "${LROUNDF_SWEEP_SCOPE}")
    if(NOT key STREQUAL "lroundf.o")
      set(variant ${key})
      set(target lroundf_${variant})
      set(prefix "${variant}:")
      set(compiler --compiler ${variant})
      # A variant leaves the 32-bit core, compiled with the checks, to the
      # shipped module's sweep.
      string(REPLACE "," ";" scope "${LROUNDF_VARIANT_SWEEP_SCOPE},routine-only")
    endif()
    list(REMOVE_ITEM scope "")
    get_property(programs GLOBAL PROPERTY LROUNDF_TABLE_${key}_PROGRAMS)
    get_property(linked GLOBAL PROPERTY LROUNDF_TABLE_${key}_LINKED)
    set(module_file $<TARGET_PROPERTY:${target},LROUNDF_MODULE_FILE>)
    get_property(object_file GLOBAL PROPERTY LROUNDF_OBJECT_${key}_FILE)
    set(of ${facts})
    while(of)
      list(POP_FRONT of fact condition)
      string(REPLACE " " ";" condition "${condition}")
      set(need_${fact} OFF)
      if(${condition})
        set(need_${fact} ON)
      endif()
    endwhile()
    set(text "${table}")
    while(NOT text STREQUAL "")
      lroundf_table_field(line text "\n")
      if(line MATCHES "^[ \t]*(#|$)")
        continue()
      endif()
      foreach(field name tier timeout properties needs proves promises role command)
        lroundf_table_field(${field} line)
      endforeach()
      if(command STREQUAL "")
        message(FATAL_ERROR "${lroundf_tests_table}: row ${name}: give it every column")
      endif()
      # A row is left out where the target lacks a property it needs, and
      # stands for its tests, skipped, where a need of its own is unmet.
      set(object ${key})
      set(after_record)
      string(REPLACE ", " ";" row_proves "${proves}")
      foreach(what IN LISTS row_proves)
        if(NOT what MATCHES "^(each|module|second|none|the record)$")
          message(FATAL_ERROR "${lroundf_tests_table}: row ${name} proves '${what}': each, module, second, none or the record")
        endif()
      endforeach()
      if(variant)
        set(register OFF)
        if("each" IN_LIST row_proves OR ("second" IN_LIST row_proves AND variant STREQUAL lroundf_second_compiler))
          set(register ON)
        endif()
      else()
        set(register ON)
        if("second" STREQUAL proves)
          set(register OFF)
        elseif("none" IN_LIST row_proves OR "the record" IN_LIST row_proves)
          set(object NONE)
        endif()
        if("the record" IN_LIST row_proves)
          set(after_record AFTER_RECORD)
        endif()
      endif()
      set(unmet)
      set(needs_of_test)
      string(REPLACE ", " ";" row_needs "${needs}")
      foreach(need IN LISTS row_needs)
        string(REPLACE " " "_" fact "${need}")
        if(need STREQUAL "runs programs")
          list(APPEND needs_of_test RUNS)
        elseif(need STREQUAL "the target's readelf")
          # The target's own reads its attributes (cmake/Target.cmake).
          if(NOT lroundf_readelf MATCHES "${lroundf_gnu_triple}-readelf$" AND NOT DEFINED unmet)
            set(unmet "${lroundf_gnu_triple}-readelf not found; the Debian package binutils-${lroundf_gnu_triple} brings it")
          endif()
        elseif(need MATCHES "^tool (.+)$")
          list(APPEND needs_of_test TOOLS ${CMAKE_MATCH_1})
        elseif(NOT DEFINED need_${fact})
          message(FATAL_ERROR "${lroundf_tests_table}: row ${name} needs '${need}', which the table does not name")
        elseif(NOT need_${fact})
          set(register OFF)
        endif()
      endforeach()
      if(NOT register)
        continue()
      endif()
      set(unmet_option)
      if(DEFINED unmet)
        set(unmet_option UNMET "${unmet}")
      endif()
      # A command of - : the row stands only for a need the build lacks;
      # what it needs checks itself where it is met.
      if(command STREQUAL "-")
        list(APPEND needs_of_test ONLY_UNMET)
      endif()
      set(program "")
      set(program_file "")
      list(FIND programs "${role}" at)
      if(role STREQUAL "-")
      elseif(NOT at EQUAL -1)
        math(EXPR at "${at} + 1")
        list(GET programs ${at} program)
        set(program_file $<TARGET_FILE:${program}>)
      elseif(TARGET ${role})
        # A program of the build's, beside the object's own.
        set(program ${role})
        set(program_file $<TARGET_FILE:${program}>)
      elseif(NOT DEFINED unmet AND NOT "RUNS" IN_LIST needs_of_test)
        message(FATAL_ERROR "${lroundf_tests_table}: row ${name} runs the program ${role}, which is not built")
      endif()
      set(modes -)
      if(name MATCHES "<mode>")
        set(modes ${lroundf_table_mode})
      elseif(name MATCHES "<directed>")
        set(modes ${lroundf_table_directed})
      endif()
      set(firsts -)
      if(name MATCHES "<first>")
        set(firsts ${lroundf_table_first})
      endif()
      string(REPLACE " " ";" properties "${properties}")
      string(REPLACE " " ";" labels "${tier}")
      if(DEFINED lroundf_${timeout}_timeout)
        set(timeout ${lroundf_${timeout}_timeout})
      endif()
      string(REPLACE " " ";" row_promises "${promises}")
      string(REPLACE " " ";" words "${command}")
      list(REMOVE_ITEM words "")
      foreach(mode IN LISTS modes)
        foreach(first IN LISTS firsts)
          set(test "${name}")
          string(REPLACE "<mode>" "${mode}" test "${test}")
          string(REPLACE "<directed>" "${mode}" test "${test}")
          string(REPLACE "<first>" "${first}" test "${test}")
          string(CONFIGURE "${test}" test)
          set(test ${prefix}${test})
          if(NOT first STREQUAL "-")
            string(REGEX REPLACE "0000000$" "fffffff" last ${first})
          endif()
          set(run)
          foreach(word IN LISTS words)
            string(CONFIGURE "${word}" word)
            list(APPEND run ${word})
          endforeach()
          if(NOT first STREQUAL "-")
            list(FIND run sweep at)
            list(SUBLIST run ${at} -1 sweep)
            list(POP_FRONT sweep)
            lroundf_declare_sweep(${test} ${sweep})
          endif()
          lroundf_test(${test} OBJECT ${object} PROGRAM "${program_file}" LABELS ${labels} TIMEOUT ${timeout}
                       ${after_record} PROMISES ${row_promises} PROPERTIES ${properties} ${needs_of_test}
                       ${unmet_option} COMMAND ${run})
        endforeach()
      endforeach()
    endwhile()
  endforeach()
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
lroundf_declare_test(proof_setup NONE OFF "" quick)
lroundf_declare_test(proof_record NONE OFF "" quick)
