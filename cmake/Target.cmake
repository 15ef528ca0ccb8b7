# SPDX-License-Identifier: MIT
# What the build targets, asked of the C++ compiler itself with the build's
# own flags (cmake/Compiler.cmake), and the one thing it cannot tell: the
# board a bare-metal program runs on (cmake/Declaration.cmake, the board
# table support/board/boards.cmake).  Any toolchain file serves; nothing is
# looked up by its name.  What it hands the rest of the build is named
# lroundf_* (lroundf_bare_metal, lroundf_macro___ARM_FP, ...), and
# cmake/Facts.cmake writes it for the scripts; what the tests expect of the
# object follows from those in tests/expect.cmake.

include(Declaration)
include(Compiler)
lroundf_declared(declared)
lroundf_ask_compiler()
# The root cause first: flags given to C alone make the C++ compiler's
# answers, which every check below reads, wrong.
lroundf_check_languages()

math(EXPR lroundf_long_bits "${lroundf_macro___SIZEOF_LONG__} * 8")
set(lroundf_arm_eabi OFF)
if(NOT lroundf_macro___ARM_EABI__ STREQUAL "")
  set(lroundf_arm_eabi ON)
endif()
# Bare metal: no operating system in the triple (arm-none-eabi), the checks'
# runner on a board, and no GoogleTest.
set(lroundf_bare_metal OFF)
if(lroundf_triple MATCHES "-none-|-elf$|-eabi$|-eabihf$" AND NOT lroundf_triple MATCHES "linux")
  set(lroundf_bare_metal ON)
endif()

# A double-precision FPU (bit 3 of __ARM_FP) does the widening, addition and
# narrowing itself; otherwise they are the runtime's EABI routines, also under
# the hard-float convention of a single-precision FPU.  SSE2 does them inline.
set(lroundf_double_fpu OFF)
set(lroundf_runtime_calls)
set(lroundf_thumb1 OFF)
set(lroundf_passthrough_hook)
set(lroundf_recording_hook)
if(lroundf_arm_eabi)
  if(NOT lroundf_macro___ARM_FP STREQUAL "")
    math(EXPR dp "${lroundf_macro___ARM_FP} & 8")
    if(dp)
      set(lroundf_double_fpu ON)
    endif()
    unset(dp)
  endif()
  if(NOT lroundf_double_fpu)
    set(lroundf_runtime_calls __aeabi_f2d __aeabi_dadd __aeabi_d2f)
  endif()
  # GCC's -pg calls it as "push {lr}; bl __gnu_mcount_nc".
  set(lroundf_profile_hook __gnu_mcount_nc)
  # Thumb-1 has no "pop {lr}": the Cortex-M0 and M0+ need a hook of their own,
  # which runs in any Thumb code and so also records there.
  if(NOT lroundf_macro___thumb__ STREQUAL "" AND lroundf_macro___thumb2__ STREQUAL "")
    set(lroundf_thumb1 ON)
  endif()
  if(lroundf_thumb1)
    set(lroundf_passthrough_hook ${PROJECT_SOURCE_DIR}/support/arm/thumb1_hook.S)
  else()
    set(lroundf_passthrough_hook ${PROJECT_SOURCE_DIR}/support/arm/passthrough_hook.S)
  endif()
  if(NOT lroundf_macro___thumb__ STREQUAL "")
    set(lroundf_recording_hook ${PROJECT_SOURCE_DIR}/support/arm/thumb1_hook.S)
  else()
    set(lroundf_recording_hook ${PROJECT_SOURCE_DIR}/support/arm/recording_hook.S)
  endif()
elseif(lroundf_macro___x86_64__)
  # -pg's entry hook is mcount.
  set(lroundf_profile_hook mcount)
elseif(LROUNDF_TESTS)
  message(FATAL_ERROR "The tests know 32-bit ARM EABI and x86-64 targets, and ${lroundf_triple} is neither; "
                      "-DLROUNDF_TESTS=OFF builds the module alone")
endif()

set(lroundf_board "${declared_BOARD}")
unset(declared_BOARD)
if(NOT lroundf_board STREQUAL "")
  if(NOT lroundf_bare_metal)
    message(FATAL_ERROR "LROUNDF_TARGET: BOARD=${lroundf_board} declares the board of a bare-metal build, and "
                        "${lroundf_triple} has an operating system: its programs run under "
                        "CMAKE_CROSSCOMPILING_EMULATOR")
  endif()
  include(${PROJECT_SOURCE_DIR}/support/board/boards.cmake)
  lroundf_board_row(${lroundf_board} lroundf_board)
endif()
if(lroundf_bare_metal)
  if(NOT lroundf_macro___ARM_ARCH_PROFILE MATCHES "^(77|'M')$" AND LROUNDF_TESTS)  # GCC's 'M', and clang's
    message(FATAL_ERROR "The board runner starts M-profile cores, and ${lroundf_triple} ${lroundf_compiler_flags} "
                        "is not one; -DLROUNDF_TESTS=OFF builds the module alone")
  endif()
  # Hard-float or Thumb flags that no multilib matches give the default,
  # ARM-state soft-float libgcc, which links without a word and faults on the
  # board.
  if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND (lroundf_macro___thumb__ OR lroundf_macro___ARM_PCS_VFP))
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${lroundf_compiler_flags} -print-multi-directory
                    OUTPUT_VARIABLE multilib OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(multilib STREQUAL ".")
      message(FATAL_ERROR "No multilib of ${CMAKE_CXX_COMPILER} matches the flags '${CMAKE_CXX_FLAGS}' "
                          "(-print-multi-directory prints '.'): its libgcc would be ARM-state soft float. "
                          "Give -mcpu, -mthumb, -mfloat-abi and -mfpu as one of `-print-multi-lib` lists.")
    endif()
    unset(multilib)
  endif()
  if(NOT lroundf_board STREQUAL "")
    lroundf_check_board()
    lroundf_board_qemu(${lroundf_board} ${lroundf_board_qemu} lroundf_board_unmet)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/qemu-board ${lroundf_qemu_system_arm} ${lroundf_board})
  endif()
endif()

# The compiler's identity: the budgets are kept per compiler, and the second
# compiler's object (cmake/Module.cmake) is the other one's.
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  set(lroundf_compiler gcc)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(lroundf_compiler clang)
else()
  string(TOLOWER "${CMAKE_CXX_COMPILER_ID}" lroundf_compiler)
endif()
# The hooks are assembled for the C++ compiler's target: a toolchain file that
# gives clang its target for C and C++ alone leaves the assembler on the host's.
if(CMAKE_ASM_COMPILER_ID MATCHES "Clang" AND NOT CMAKE_ASM_COMPILER_TARGET AND CMAKE_CXX_COMPILER_TARGET)
  set(CMAKE_ASM_COMPILER_TARGET ${CMAKE_CXX_COMPILER_TARGET})
endif()

# Debian's binutils and GCC prefix for the target, whatever the compiler's
# spelling of its triple (clang's arm-unknown-linux-gnueabihf, armv7-,
# thumbv7-): on ARM Linux, the float ABI the compiler reports.
if(lroundf_arm_eabi AND lroundf_bare_metal)
  set(lroundf_gnu_triple arm-none-eabi)
elseif(lroundf_arm_eabi AND lroundf_macro___ARM_PCS_VFP)
  set(lroundf_gnu_triple arm-linux-gnueabihf)
elseif(lroundf_arm_eabi)
  set(lroundf_gnu_triple arm-linux-gnueabi)
elseif(lroundf_macro___x86_64__)
  set(lroundf_gnu_triple x86_64-linux-gnu)
else()
  set(lroundf_gnu_triple ${lroundf_triple})
endif()

# The tools the tests and the bench read the target's objects with, the
# libgcc its programs link and the CPU qemu-arm emulates (cmake/TargetTools.cmake).
include(TargetTools)

# Where the build's programs can run: here, or through the emulator.  Where
# they cannot, lroundf_run_unmet says why and what would bring it, and every
# test that runs one reports itself skipped with it (lroundf_test's RUNS,
# cmake/Testing.cmake): no board or emulator declared, an emulator that cannot run the board, or
# no qemu-arm to run the declared one (cmake/TargetTools.cmake).
set(lroundf_runs_programs ON)
set(lroundf_run_unmet "")
if(NOT "${lroundf_board_unmet}" STREQUAL "")
  set(lroundf_run_unmet "${lroundf_board_unmet}")
  message(WARNING "LROUNDF_TARGET: BOARD=${lroundf_board}: ${lroundf_board_unmet}. The build builds its programs, "
                  "and every test that would run one on the board reports itself skipped, or fails under CI.")
elseif(NOT lroundf_emulator_unmet STREQUAL "")
  set(lroundf_run_unmet "${lroundf_emulator_unmet}")
  message(WARNING "CMAKE_CROSSCOMPILING_EMULATOR: ${lroundf_emulator_unmet}. The build builds its programs, "
                  "and every test that would run one reports itself skipped, or fails under CI.")
elseif(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  if(lroundf_bare_metal)
    set(lroundf_run_unmet "nothing runs ${lroundf_triple} programs here: declare LROUNDF_TARGET BOARD=<qemu-system-arm machine>")
  else()
    set(lroundf_run_unmet "nothing runs ${lroundf_triple} programs here: declare CMAKE_CROSSCOMPILING_EMULATOR")
  endif()
endif()
if(NOT lroundf_run_unmet STREQUAL "")
  set(lroundf_runs_programs OFF)
endif()

lroundf_target_words()

if(lroundf_runtime_calls)
  set(arithmetic "calls ${lroundf_runtime_calls}")
else()
  set(arithmetic "instructions")
endif()
if(lroundf_bare_metal AND lroundf_board STREQUAL "")
  string(CONCAT runner "a board, and no board is declared: declare LROUNDF_TARGET "
                      "BOARD=<qemu-system-arm machine> (support/board/boards) for them to run")
elseif(lroundf_bare_metal AND NOT "${lroundf_board_unmet}" STREQUAL "")
  set(runner "board ${lroundf_board}, which they cannot run on (the warning above)")
elseif(lroundf_bare_metal)
  set(runner "board ${lroundf_board}")
elseif(lroundf_emulator_cpu)
  set(runner "the operating system, on qemu-arm's ${lroundf_emulator_cpu} (${lroundf_emulator_cpu_from})")
else()
  set(runner "the operating system")
endif()
string(REPLACE ";" " " arithmetic "${arithmetic}")
message(STATUS "Target ${lroundf_triple}: ${lroundf_long_bits}-bit long, arithmetic by ${arithmetic}, tests on ${runner}")
unset(arithmetic)
unset(runner)
