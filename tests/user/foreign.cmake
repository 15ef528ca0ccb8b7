# SPDX-License-Identifier: MIT
# A user's own toolchain files, written outside the tree by the test itself:
# the project configures, builds and tests with each, knowing nothing of them
# but what the compiler says and what they declare (tests/foreign_build.cmake).
lroundf_find_tool(LROUNDF_EABI_GXX arm-none-eabi-g++ gcc-arm-none-eabi)
lroundf_find_tool(LROUNDF_LINUX_GXX arm-linux-gnueabi-g++ g++-arm-linux-gnueabi)
lroundf_find_tool(LROUNDF_LINUX_HF_GXX arm-linux-gnueabihf-g++ g++-arm-linux-gnueabihf)
lroundf_find_tool(LROUNDF_QEMU_ARM qemu-arm qemu-user)
lroundf_find_tool(LROUNDF_QEMU_SYSTEM_ARM qemu-system-arm qemu-system-arm)
lroundf_find_tool(LROUNDF_CLANG clang clang)
lroundf_find_tool(LROUNDF_LLD ld.lld lld)

# foreign_test(<case> TIMEOUT <seconds> [LABELS <label>...] [TIER <label>] TOOLS <tool var>...)
# A case that builds runs alone, its build and its tests four at a time; TIER
# runs the case's tests of that label alone.
function(foreign_test case)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;TIER" "LABELS;TOOLS")
  foreach(tool IN LISTS arg_TOOLS)
    if(NOT ${tool})
      lroundf_missing_tool(foreign/${case} ${tool} ${${tool}_PACKAGE} LABELS foreign ${arg_LABELS})
      return()
    endif()
  endforeach()
  add_test(NAME foreign/${case}
    COMMAND ${CMAKE_COMMAND} -DCASE=${case} -DSOURCE=${PROJECT_SOURCE_DIR} -DJOBS=4 -DTIER=${arg_TIER}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/foreign_build.cmake)
  set_tests_properties(foreign/${case} PROPERTIES LABELS "foreign;${arg_LABELS}" TIMEOUT ${arg_TIMEOUT})
  if(NOT case STREQUAL refused)
    set_tests_properties(foreign/${case} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# Configure alone, with the faults of a toolchain file or a declaration:
# each stops it, naming its root cause.
foreign_test(refused TIMEOUT 300 LABELS quick TOOLS LROUNDF_EABI_GXX)
# Cortex-M3, with no board declared: the module builds, its object checks
# pass, and every test that must run a program says what to declare.
foreign_test(bare_metal_no_board TIMEOUT 600 TOOLS LROUNDF_EABI_GXX)
# Boards the project ships no preset for, declared alone, each a row of
# support/board/boards: the build passes its quick tier there.  A Cortex-M3,
# soft float; a Cortex-M4 with FPU, hard float, its flash at 0x08000000.
foreach(machine lm3s6965evb netduinoplus2)
  foreign_test(board/${machine} TIMEOUT 900 TOOLS LROUNDF_EABI_GXX LROUNDF_QEMU_SYSTEM_ARM)
endforeach()
# ARM Linux in Thumb-2, soft float, profiled, under qemu-arm: the whole suite.
foreign_test(linux_thumb2 TIMEOUT 2400 TOOLS LROUNDF_LINUX_GXX LROUNDF_QEMU_ARM)
# A Cortex-M0+ of a user's, which no preset builds, profiled, on the micro:bit:
# the quick tier, its budgets and its cycles by its own table; and budgets
# given from outside the tree (LROUNDF_BUDGETS) are the ones held.
foreign_test(cortex_m0plus TIMEOUT 1200 TOOLS LROUNDF_EABI_GXX LROUNDF_QEMU_SYSTEM_ARM)
# clang as the build's compiler for ARM Linux, profiled, with GCC's libraries:
# Thumb-2 hard float and ARM-state soft float, their quick tier.
foreign_test(linux_clang_thumb2_hard TIMEOUT 900 TIER quick TOOLS LROUNDF_CLANG LROUNDF_LINUX_HF_GXX LROUNDF_QEMU_ARM)
foreign_test(linux_clang_arm_soft TIMEOUT 900 TIER quick TOOLS LROUNDF_CLANG LROUNDF_LINUX_GXX LROUNDF_QEMU_ARM)
# clang for a Cortex-M3 on its board, with GCC's headers and libgcc and lld.
foreign_test(bare_metal_clang TIMEOUT 900 TIER quick
             TOOLS LROUNDF_CLANG LROUNDF_EABI_GXX LROUNDF_LLD LROUNDF_QEMU_SYSTEM_ARM)
