# SPDX-License-Identifier: MIT
# The one file of the target's facts, build/<preset>/lroundf.target.json,
# read by the proof record and the bench.  Its values are those
# cmake/Target.cmake and cmake/Module.cmake found, read and not found again,
# and the classes, asked last (cmake/Compiler.cmake): they compile a source
# with the build's headers, which a failed probe of clang's link is the
# better message for.
# Its readers hold to its keys and their types: "format" changes when they do.
# "emulator_cpu" is the CPU qemu-arm runs the programs on, "" elsewhere, and
# "emulator_cpu_from" whence: "attributes" or "declared" (cmake/TargetTools.cmake).

include(${CMAKE_CURRENT_LIST_DIR}/Json.cmake)

function(lroundf_write_facts file)
  set(json "{}")
  string(JSON json SET "${json}" format 2)
  # key:variable, a list's key marked []: a JSON array of strings.
  foreach(pair triple:lroundf_triple gnu_triple:lroundf_gnu_triple compiler:lroundf_compiler
               cxx:CMAKE_CXX_COMPILER cxx_id:CMAKE_CXX_COMPILER_ID cxx_version:CMAKE_CXX_COMPILER_VERSION
               core:lroundf_target_core float_abi:lroundf_float_abi board:lroundf_board
               profile_hook:lroundf_profile_hook libgcc:lroundf_libgcc module:lroundf_module
               compile_record:lroundf_compile_record stack_usage:lroundf_stack_usage
               source_dir:PROJECT_SOURCE_DIR binary_dir:PROJECT_BINARY_DIR cmake:CMAKE_COMMAND
               source_tree:lroundf_source_tree build_tree:lroundf_build_tree
               cmake_version:CMAKE_VERSION ctest:CMAKE_CTEST_COMMAND
               emulator_cpu:lroundf_emulator_cpu emulator_cpu_from:lroundf_emulator_cpu_from
               cxx_flags[]:lroundf_compiler_flags emulator[]:CMAKE_CROSSCOMPILING_EMULATOR
               runtime_calls[]:lroundf_runtime_calls)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 key)
    list(GET pair 1 variable)
    if(key MATCHES "^(.*)\\[\\]$")
      set(key ${CMAKE_MATCH_1})
      lroundf_json_array(value "${${variable}}")
    else()
      lroundf_json_string(value "${${variable}}")
    endif()
    string(JSON json SET "${json}" ${key} "${value}")
  endforeach()
  string(JSON json SET "${json}" long_bits ${lroundf_long_bits})
  # The classes in order, each with the word of |x| it begins at.
  string(JSON json SET "${json}" classes "[]")
  set(i 0)
  foreach(class IN LISTS lroundf_classes)
    string(REPLACE "=" ";" class "${class}")
    list(GET class 0 name)
    list(GET class 1 from)
    string(JSON json SET "${json}" classes ${i} "{\"name\": \"${name}\", \"from\": \"${from}\"}")
    math(EXPR i "${i} + 1")
  endforeach()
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
lroundf_ask_classes()
lroundf_write_facts(${PROJECT_BINARY_DIR}/lroundf.target.json)
