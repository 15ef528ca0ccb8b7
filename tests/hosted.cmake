# SPDX-License-Identifier: MIT
# The test programs where there is an operating system: GoogleTest's, on the
# host and under qemu-arm.
include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
  # Built for the target from the distribution's sources.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest CONFIG REQUIRED)
endif()
find_package(Threads REQUIRED)

# The tests instantiate the core too, so they take its arithmetic flags; the
# routine itself comes from the module's own object, as shipped.
add_library(test_support STATIC support.cpp)
target_link_libraries(test_support PUBLIC lroundf_core lroundf_warnings GTest::gtest_main Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_options(test_support PUBLIC -fno-builtin)

# lroundf_test(<source> <label> [VARIANT <name>] [ENVIRONMENT ...] [LIBRARIES ...]):
# the test program on the shipped object, or on a variant's object with its
# tests' names prefixed by the variant's.
function(lroundf_test source label)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "VARIANT" "ENVIRONMENT;LIBRARIES")
  set(prefix)
  if(arg_VARIANT)
    set(name ${source}.${arg_VARIANT})
    set(prefix TEST_PREFIX "${arg_VARIANT}:")
    add_executable(${name} ${source}.cpp)
    target_link_libraries(${name} PRIVATE lroundf_${arg_VARIANT})
  else()
    set(name ${source})
    add_executable(${name} ${source}.cpp)
    target_link_libraries(${name} PRIVATE lroundf_object)
  endif()
  target_link_libraries(${name} PRIVATE test_support ${arg_LIBRARIES})
  # An exhaustive test threads across every core by itself.
  set(serial FALSE)
  if(label STREQUAL exhaustive)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} ${prefix}
    PROPERTIES LABELS ${label} RUN_SERIAL ${serial} SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
               ENVIRONMENT "${arg_ENVIRONMENT}"
    NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)
endfunction()

lroundf_test(quick_test quick)
lroundf_test(exhaustive_test exhaustive)
if(LROUNDF_PROFILE AND passthrough_hook)
  target_link_libraries(exhaustive_test PRIVATE lroundf_passthrough_hook)
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MPFR REQUIRED IMPORTED_TARGET mpfr)
  lroundf_test(model_test quick LIBRARIES PkgConfig::MPFR)
endif()

if(LROUNDF_PROFILE AND gprof)
  # The real profiler, on the shipped object.
  add_executable(profiled_program profiled_program.cpp $<TARGET_OBJECTS:lroundf_object>)
  target_include_directories(profiled_program PRIVATE ${PROJECT_SOURCE_DIR}/include)
  target_compile_options(profiled_program PRIVATE -pg -fno-builtin)
  target_link_options(profiled_program PRIVATE -pg)
  add_test(NAME profiler_call_count
    COMMAND ${CMAKE_COMMAND} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DPROGRAM=$<TARGET_FILE:profiled_program>
            -DGPROF=${gprof} -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/profile
            -P ${CMAKE_CURRENT_SOURCE_DIR}/profiler_count.cmake)
  set_tests_properties(profiler_call_count PROPERTIES LABELS quick)
endif()

if(TARGET lroundf_trace)
  # What one call calls (arm/sequence.h).
  function(call_sequence_test name prefix)
    add_executable(${name} call_sequence_test.cpp ${ARGN})
    target_link_libraries(${name} PRIVATE test_support lroundf_trace)
    if(prefix)
      set(prefix TEST_PREFIX "${prefix}")
    endif()
    gtest_discover_tests(${name} ${prefix} PROPERTIES LABELS quick NO_PRETTY_VALUES
                         DISCOVERY_TIMEOUT 60)
  endfunction()
  call_sequence_test(call_sequence_test "" $<TARGET_OBJECTS:lroundf_object>)
  if(TARGET lroundf_clang)
    call_sequence_test(call_sequence_test.clang "clang:")
    target_link_libraries(call_sequence_test.clang PRIVATE lroundf_clang)
    lroundf_test(quick_test quick VARIANT clang)
  endif()
endif()

if(LROUNDF_MATRIX AND NOT CMAKE_CROSSCOMPILING)
  include(matrix.cmake)
endif()
