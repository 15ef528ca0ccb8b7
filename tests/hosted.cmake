# SPDX-License-Identifier: MIT
# The test programs where there is an operating system, on the host and under
# qemu-arm: the checks under their runner (checks/runner.h) on the C
# library's platform, and GoogleTest's program of the tests that need an
# operating system or the core compiled beside them (hosted_test.cpp,
# model_test.cpp).

if(CMAKE_CROSSCOMPILING)
  # Built for the target from the distribution's sources.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest CONFIG REQUIRED)
endif()
lroundf_check_libraries()

# The text pieces the checks and the result line are built of.
add_library(hosted_text OBJECT ${PROJECT_SOURCE_DIR}/support/text/line.cpp)
target_include_directories(hosted_text PUBLIC ${PROJECT_SOURCE_DIR}/support/text)
target_link_libraries(hosted_text PRIVATE lroundf_warnings)
target_compile_options(hosted_text PRIVATE -fno-builtin)

# Every hosted program calls the routine from the module's own object, as
# shipped; a profiled module's calls go to a hook that only returns, since the
# C library's would cost more than the routine under emulation.
function(lroundf_hosted_program name module)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${module} lroundf_checks hosted_text lroundf_core lroundf_warnings)
  target_compile_options(${name} PRIVATE -fno-builtin)
endfunction()
function(lroundf_link_passthrough_hook program)
  if(LROUNDF_PROFILE AND TARGET lroundf_passthrough_hook)
    target_link_libraries(${program} PRIVATE lroundf_passthrough_hook)
  endif()
endfunction()

# lroundf_check_program(<name> <suite> <module target>): the runner with one
# suite of checks, on one module.
function(lroundf_check_program name suite module)
  lroundf_hosted_program(${name} ${module} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/checks/hosted_main.cpp)
  target_link_libraries(${name} PRIVATE lroundf_checks_runner lroundf_checks_platform lroundf_checks_${suite})
endfunction()

# lroundf_googletest_program(<name> <module target>): GoogleTest's tests, on one
# module, which the linkage test finds in the program; the runner beside them
# over a suite of one check of each verdict, for its result line and statuses.
function(lroundf_googletest_program name module)
  lroundf_hosted_program(${name} ${module} googletest_main.cpp hosted_test.cpp support.cpp)
  target_link_libraries(${name} PRIVATE lroundf_checks_runner lroundf_checks_verdicts GTest::gtest ${CMAKE_DL_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  lroundf_link_passthrough_hook(${name})
endfunction()

# lroundf_hosted_checks([VARIANT <name>] [PROGRAMS <program> <target>...]): the
# programs of one module, the shipped one or a variant's, named for the
# table's tests of it (tests/kinds, cmake/Testing.cmake), whose names are
# prefixed with the variant's; PROGRAMS are others of the table's, built
# beside the shipped module's.
function(lroundf_hosted_checks)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "VARIANT" "PROGRAMS")
  set(module lroundf_object)
  set(suffix "")
  if(arg_VARIANT)
    set(module lroundf_${arg_VARIANT})
    set(suffix .${arg_VARIANT})
  endif()
  set(program checks_test${suffix})
  lroundf_check_program(${program} words ${module})
  lroundf_link_passthrough_hook(${program})
  set(programs checks ${program} ${arg_PROGRAMS})
  if(TARGET lroundf_trace)
    lroundf_check_program(call_sequence_test${suffix} calls ${module})
    target_link_libraries(call_sequence_test${suffix} PRIVATE lroundf_trace)
    list(APPEND programs calls call_sequence_test${suffix})
  endif()
  if(CMAKE_CROSSCOMPILING AND lroundf_arm_eabi)
    # The coverage finds lroundf where nm says.
    target_link_options(${program} PRIVATE -no-pie)
  endif()
  set(googletest hosted_test${suffix})
  lroundf_googletest_program(${googletest} ${module})
  list(APPEND programs googletest ${googletest})
  lroundf_table_object("${arg_VARIANT}" PROGRAMS ${programs})
endfunction()

set(programs)
if(NOT CMAKE_CROSSCOMPILING)
  # The sweep names the words a routine gets wrong, of routines wrong on
  # purpose: a test of the checks, which are the same on every platform.
  lroundf_hosted_program(sweep_faults lroundf_object checks/faults.cpp)
  target_link_libraries(sweep_faults PRIVATE lroundf_checks_runner lroundf_checks_platform lroundf_checks_words)
  lroundf_link_passthrough_hook(sweep_faults)
  list(APPEND programs sweep_faults sweep_faults)
endif()
if(LROUNDF_PROFILE AND lroundf_gprof)
  # The real profiler, on the shipped module.
  add_executable(profiled_program profiled_program.cpp)
  target_link_libraries(profiled_program PRIVATE lroundf_object)
  target_compile_options(profiled_program PRIVATE ${lroundf_cxx_profile} -fno-builtin)
  target_link_options(profiled_program PRIVATE -pg)
  list(APPEND programs profiled profiled_program)
endif()
lroundf_hosted_checks(PROGRAMS ${programs})

if(NOT CMAKE_CROSSCOMPILING)
  # The exact model against MPFR.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MPFR REQUIRED IMPORTED_TARGET mpfr)
  target_sources(hosted_test PRIVATE model_test.cpp)
  target_link_libraries(hosted_test PRIVATE PkgConfig::MPFR)
endif()

if(lroundf_second_compiler AND TARGET lroundf_${lroundf_second_compiler})
  # The second compiler's module for a cross target.
  lroundf_hosted_checks(VARIANT ${lroundf_second_compiler})
endif()

if(LROUNDF_MATRIX AND NOT CMAKE_CROSSCOMPILING)
  include(matrix.cmake)
endif()
