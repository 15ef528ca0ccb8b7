# SPDX-License-Identifier: MIT
# The checks (checks.h), their one runner (runner.h) and the one list of their
# tests, on every platform: where there is an operating system
# (tests/hosted.cmake) and on a board (tests/board).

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

# lroundf_check(<name> <object key> <label> <timeout> <command>...): one test
# of a program's, of the object the key names (cmake/Testing.cmake).  A list
# inside an argument is joined with $<SEMICOLON>, as lroundf_emulator is, so
# that it reaches the command whole; a script's -DPROGRAM= names the program
# it runs.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "$<SEMICOLON>" lroundf_emulator)
function(lroundf_check name key label timeout)
  set(program "")
  foreach(argument IN LISTS ARGN)
    if(argument MATCHES "^-DPROGRAM=(.*)")
      set(program ${CMAKE_MATCH_1})
    endif()
  endforeach()
  lroundf_run_test(${name} OBJECT ${key} PROGRAM "${program}" LABELS ${label} TIMEOUT ${timeout} COMMAND ${ARGN})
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

# lroundf_checks(PROGRAM <program> OBJECT <key> [SEQUENCE <program>] [PREFIX <variant:>]):
# the checks' tests of one object, the same names on every platform, each
# prefixed with a variant's name.  PROGRAM
# links the words suite, SEQUENCE the calls suite.  The sweep runs in 16
# ranges of 2^28 words for each rounding mode, which CTest spreads over the
# cores, in the scope of the settings above; a variant leaves the 32-bit core,
# compiled with the checks, to the shipped module's sweep.
function(lroundf_checks)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "PROGRAM;SEQUENCE;PREFIX;OBJECT" "")
  set(p "${arg_PREFIX}")
  set(o ${arg_OBJECT})
  if(p)
    string(REPLACE "," ";" scope "${LROUNDF_VARIANT_SWEEP_SCOPE},routine-only")
  else()
    string(REPLACE "," ";" scope "${LROUNDF_SWEEP_SCOPE}")
  endif()
  list(REMOVE_ITEM scope "")
  set(modes to_nearest upward downward toward_zero)
  lroundf_check(${p}table ${o} quick ${lroundf_quick_timeout} ${arg_PROGRAM} table)
  lroundf_check(${p}model ${o} quick ${lroundf_quick_timeout} ${arg_PROGRAM} model)
  lroundf_check(${p}status ${o} quick ${lroundf_quick_timeout} ${arg_PROGRAM} status)
  foreach(mode IN LISTS modes)
    lroundf_check(${p}modes/${mode} ${o} quick ${lroundf_quick_timeout} ${arg_PROGRAM} modes ${mode})
  endforeach()
  if(arg_SEQUENCE)
    lroundf_check(${p}call_sequence ${o} quick ${lroundf_quick_timeout} ${arg_SEQUENCE} call_sequence)
    # What the recorder must see of the runtime, where the module calls it.
    if(lroundf_runtime_calls)
      lroundf_check(${p}recorder ${o} quick ${lroundf_quick_timeout} ${arg_SEQUENCE} recorder)
    endif()
  endif()
  # The sweeps start first, round to nearest, which takes every class, before
  # the directed modes: a run then ends on short tests, not with one core
  # idle beside a sweep.
  foreach(mode IN LISTS modes)
    set(cost 1)
    if(mode STREQUAL to_nearest)
      set(cost 2)
    endif()
    foreach(digit 0 1 2 3 4 5 6 7 8 9 a b c d e f)
      set(test ${p}sweep/${mode}/0x${digit}0000000)
      lroundf_check(${test} ${o} exhaustive ${lroundf_sweep_timeout}
                    ${arg_PROGRAM} sweep ${mode} 0x${digit}0000000 0x${digit}fffffff ${scope})
      lroundf_declare_sweep(${test} ${mode} 0x${digit}0000000 0x${digit}fffffff ${scope})
      if(TEST ${test})
        set_tests_properties(${test} PROPERTIES COST ${cost})
      endif()
    endforeach()
  endforeach()
endfunction()
