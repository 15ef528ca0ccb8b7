# SPDX-License-Identifier: MIT
# The checks (checks.h) and their one runner (runner.h), on every platform:
# where there is an operating system (tests/hosted.cmake) and on a board
# (tests/board).  Their tests are rows of tests/kinds.

# lroundf_check_libraries([<target>...]): the checks' object libraries, built
# freestanding on every target, so that the host's build proves it of the
# board's, and with the usage requirements of the targets named (the board
# runtime's).  Every runner's program links lroundf_checks,
# lroundf_checks_runner, lroundf_checks_platform and one suite:
# lroundf_checks_words, or lroundf_checks_calls where the calls are recorded;
# lroundf_checks_verdicts is the suite of the runner's own test.
function(lroundf_check_libraries)
  set(dir ${PROJECT_SOURCE_DIR}/tests/checks)
  add_library(lroundf_checks OBJECT ${dir}/checks.cpp)
  add_library(lroundf_checks_runner OBJECT ${dir}/runner.cpp)
  add_library(lroundf_checks_words OBJECT ${dir}/words.cpp)
  set(libraries lroundf_checks lroundf_checks_runner lroundf_checks_words)
  if(TARGET lroundf_trace)
    add_library(lroundf_checks_calls OBJECT ${dir}/calls.cpp)
    target_compile_definitions(lroundf_checks_calls PRIVATE
                               $<TARGET_PROPERTY:lroundf_trace,INTERFACE_COMPILE_DEFINITIONS>)
    list(APPEND libraries lroundf_checks_calls)
  endif()
  if(NOT lroundf_bare_metal)
    # The suite of the runner's own test (tests/hosted_test.cpp).
    add_library(lroundf_checks_verdicts OBJECT ${dir}/verdicts.cpp)
    list(APPEND libraries lroundf_checks_verdicts)
  endif()
  foreach(library IN LISTS libraries)
    target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/include
                                                 ${PROJECT_SOURCE_DIR}/support ${PROJECT_SOURCE_DIR}/support/text)
    # The checks instantiate the core too, so they take its arithmetic flags.
    target_link_libraries(${library} PUBLIC lroundf_core PRIVATE lroundf_warnings ${ARGN})
    target_compile_options(${library} PRIVATE -ffreestanding -fno-exceptions -fno-rtti -fno-builtin)
  endforeach()
  # The platform is the target's: the C library's floating-point environment,
  # which is not freestanding, where there is an operating system; FPSCR on a
  # board with an FPU; soft float on one without.
  if(NOT lroundf_bare_metal)
    set(platform hosted)
  elseif(lroundf_macro___ARM_FP STREQUAL "")
    set(platform soft_float)
  else()
    set(platform fpscr)
  endif()
  add_library(lroundf_checks_platform OBJECT ${dir}/platforms/${platform}.cpp)
  target_link_libraries(lroundf_checks_platform PRIVATE lroundf_checks lroundf_warnings ${ARGN})
  target_compile_options(lroundf_checks_platform PRIVATE -fno-builtin)
endfunction()

# Seconds a test may take: quick ones, and one sweep of 2^28 words, natively
# or under an emulator, on a loaded machine.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(lroundf_quick_timeout 300)
  set(lroundf_sweep_timeout 1800)
else()
  set(lroundf_quick_timeout 120)
  set(lroundf_sweep_timeout 600)
endif()
