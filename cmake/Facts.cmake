# SPDX-License-Identifier: MIT
# The one file of the target's facts, build/<preset>/lroundf.target.json,
# read by the proof record and the bench.  Its values are those
# cmake/Target.cmake and cmake/Module.cmake found, read and not found again.
# Its readers hold to its keys and their types: "format" changes when they do.

# lroundf_json_string(<var> <text>): <text> as a JSON string.  string(JSON)
# quotes nothing itself, and a path may hold a quote or a backslash.
function(lroundf_json_string var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  foreach(code RANGE 1 31)
    string(ASCII ${code} char)
    string(FIND "${text}" "${char}" at)
    if(at GREATER -1)
      math(EXPR hex "${code}" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${hex}" 2 -1 hex)
      string(LENGTH "${hex}" length)
      if(length EQUAL 1)
        set(hex "0${hex}")
      endif()
      string(REPLACE "${char}" "\\u00${hex}" text "${text}")
    endif()
  endforeach()
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

# lroundf_json_array(<var> <list>): the CMake list as a JSON array of strings.
function(lroundf_json_array var list)
  set(array "[]")
  set(index 0)
  foreach(item IN LISTS list)
    lroundf_json_string(item "${item}")
    string(JSON array SET "${array}" ${index} "${item}")
    math(EXPR index "${index} + 1")
  endforeach()
  set(${var} "${array}" PARENT_SCOPE)
endfunction()

# lroundf_json_bool(<var> <condition>): true or false, as CMake reads it.
function(lroundf_json_bool var condition)
  set(value false)
  if(condition)
    set(value true)
  endif()
  set(${var} ${value} PARENT_SCOPE)
endfunction()

function(lroundf_write_facts file)
  set(json "{}")
  string(JSON json SET "${json}" format 1)
  foreach(pair triple:lroundf_triple gnu_triple:lroundf_gnu_triple compiler:lroundf_compiler
               cxx:CMAKE_CXX_COMPILER cxx_id:CMAKE_CXX_COMPILER_ID cxx_version:CMAKE_CXX_COMPILER_VERSION
               core:lroundf_target_core float_abi:lroundf_float_abi board:lroundf_board
               profile_hook:lroundf_profile_hook libgcc:lroundf_libgcc module:LROUNDF_MODULE
               compile_record:LROUNDF_COMPILE_RECORD stack_usage:LROUNDF_STACK_USAGE
               source_dir:PROJECT_SOURCE_DIR binary_dir:PROJECT_BINARY_DIR cmake:CMAKE_COMMAND
               cmake_version:CMAKE_VERSION ctest:CMAKE_CTEST_COMMAND)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 key)
    list(GET pair 1 variable)
    lroundf_json_string(value "${${variable}}")
    string(JSON json SET "${json}" ${key} "${value}")
  endforeach()
  foreach(pair cxx_flags:lroundf_compiler_flags emulator:CMAKE_CROSSCOMPILING_EMULATOR
               runtime_calls:lroundf_runtime_calls)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 key)
    list(GET pair 1 variable)
    lroundf_json_array(value "${${variable}}")
    string(JSON json SET "${json}" ${key} "${value}")
  endforeach()
  string(JSON json SET "${json}" long_bits ${lroundf_long_bits})
  lroundf_json_bool(value "${lroundf_bare_metal}")
  string(JSON json SET "${json}" bare_metal ${value})
  lroundf_json_bool(value "${LROUNDF_PROFILE}")
  string(JSON json SET "${json}" profile ${value})
  # A tool not found is "", not find_program's <name>-NOTFOUND.
  string(JSON json SET "${json}" tools "{}")
  foreach(tool nm objdump objcopy readelf)
    set(path "${lroundf_${tool}}")
    if(NOT path)
      set(path "")
    endif()
    lroundf_json_string(value "${path}")
    string(JSON json SET "${json}" tools ${tool} "${value}")
  endforeach()
  # Written only when it differs, so that what depends on it is not rerun.
  file(CONFIGURE OUTPUT ${file} CONTENT "@json@\n" @ONLY)
endfunction()
lroundf_write_facts(${PROJECT_BINARY_DIR}/lroundf.target.json)
