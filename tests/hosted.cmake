# SPDX-License-Identifier: MIT
# The test programs where there is an operating system: the checks under
# GoogleTest's runner (runner.cpp), beside the tests that only GoogleTest
# runs (hosted_test.cpp, model_test.cpp), on the host and under qemu-arm.

if(CMAKE_CROSSCOMPILING)
  # Built for the target from the distribution's sources.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest CONFIG REQUIRED)
endif()
include(checks/checks.cmake)
lroundf_check_libraries()

# What the GoogleTest programs share beside the checks.  They instantiate the
# core too, so they take its arithmetic flags; the routine itself comes from
# the module's own object, as shipped.
add_library(test_support STATIC runner.cpp support.cpp ${PROJECT_SOURCE_DIR}/support/text/line.cpp)
target_link_libraries(test_support PUBLIC lroundf_checks lroundf_core lroundf_warnings GTest::gtest ${CMAKE_DL_LIBS})
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(test_support PUBLIC -fno-builtin)

# test_program(<name> <suite> <module target> <source>...): the runner with
# one suite of checks, on one module.
function(test_program name suite module)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${module} lroundf_checks_${suite} test_support)
endfunction()

# hosted_checks([VARIANT <name>]): the checks and
# GoogleTest's own tests of one module, the shipped one or a variant's, whose
# tests' names are prefixed with the variant's.
function(hosted_checks)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "VARIANT" "")
  set(module lroundf_object)
  set(key lroundf.o)
  set(suffix "")
  set(prefix "")
  if(arg_VARIANT)
    set(module lroundf_${arg_VARIANT})
    set(key ${arg_VARIANT})
    set(suffix .${arg_VARIANT})
    set(prefix "${arg_VARIANT}:")
  endif()
  set(program checks_test${suffix})
  test_program(${program} words ${module} hosted_test.cpp)
  if(LROUNDF_PROFILE AND TARGET lroundf_passthrough_hook)
    # A hook that only returns: the C library's would cost more than the
    # routine under emulation.
    target_link_libraries(${program} PRIVATE lroundf_passthrough_hook)
  endif()
  set(sequence "")
  if(TARGET lroundf_trace)
    set(sequence SEQUENCE call_sequence_test${suffix})
    test_program(call_sequence_test${suffix} calls ${module})
    target_link_libraries(call_sequence_test${suffix} PRIVATE lroundf_trace)
  endif()
  lroundf_checks(PROGRAM ${program} OBJECT ${key} ${sequence} PREFIX "${prefix}")
  # The 32-bit core is compiled with the tests, the same beside every module.
  set(suites Linkage)
  if(NOT arg_VARIANT)
    list(APPEND suites Core32)
  endif()
  foreach(suite IN LISTS suites)
    string(TOLOWER ${suite} test)
    lroundf_check(${prefix}${test} ${key} quick ${LROUNDF_QUICK_TIMEOUT} ${program} --gtest_filter=${suite}.*)
  endforeach()
  if(NOT arg_VARIANT)
    # The runners' result line, which proves nothing of the module.
    lroundf_run_test(result_line OBJECT NONE LABELS quick TIMEOUT ${LROUNDF_QUICK_TIMEOUT} COMMAND ${program}
                     --gtest_filter=ResultLine.*)
  endif()
endfunction()

hosted_checks()

if(NOT CMAKE_CROSSCOMPILING)
  # The exact model against MPFR.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MPFR REQUIRED IMPORTED_TARGET mpfr)
  target_sources(checks_test PRIVATE model_test.cpp)
  target_link_libraries(checks_test PRIVATE PkgConfig::MPFR)
  lroundf_check(model_mpfr lroundf.o quick ${LROUNDF_QUICK_TIMEOUT} checks_test --gtest_filter=Model.*)
endif()

if(lroundf_second_compiler AND TARGET lroundf_${lroundf_second_compiler})
  # The second compiler's module for a cross target.
  hosted_checks(VARIANT ${lroundf_second_compiler})
endif()

if(LROUNDF_PROFILE AND lroundf_gprof)
  # The real profiler, on the shipped module.
  add_executable(profiled_program profiled_program.cpp)
  target_link_libraries(profiled_program PRIVATE lroundf_object)
  target_compile_options(profiled_program PRIVATE ${LROUNDF_PROFILE_FLAGS} -fno-builtin)
  target_link_options(profiled_program PRIVATE -pg)
  lroundf_check(profiler lroundf.o quick ${LROUNDF_QUICK_TIMEOUT}
    ${CMAKE_COMMAND} -DEMULATOR=${LROUNDF_EMULATOR} -DPROGRAM=$<TARGET_FILE:profiled_program>
    -DGPROF=${lroundf_gprof} -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/profile -P ${CMAKE_CURRENT_SOURCE_DIR}/profiler_count.cmake)
elseif(LROUNDF_PROFILE)
  lroundf_missing_tool(profiler ${lroundf_gnu_triple}-gprof ${lroundf_gprof_PACKAGE} OBJECT lroundf.o LABELS quick)
endif()

if(LROUNDF_MATRIX AND NOT CMAKE_CROSSCOMPILING)
  include(matrix.cmake)
endif()
