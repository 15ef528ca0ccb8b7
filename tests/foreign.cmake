# SPDX-License-Identifier: MIT
# A user's own toolchain files, written outside the tree by the test itself:
# the project configures, builds and tests with each, knowing nothing of them
# but what the compiler says and what they declare (tests/foreign_build.cmake).
lroundf_find_tool(LROUNDF_EABI_GXX arm-none-eabi-g++ gcc-arm-none-eabi)
lroundf_find_tool(LROUNDF_LINUX_GXX arm-linux-gnueabi-g++ g++-arm-linux-gnueabi)
lroundf_find_tool(LROUNDF_QEMU_ARM qemu-arm qemu-user)
lroundf_find_tool(LROUNDF_CLANG clang clang)
lroundf_find_tool(LROUNDF_LINUX_HF_GXX arm-linux-gnueabihf-g++ g++-arm-linux-gnueabihf)
lroundf_find_tool(LROUNDF_QEMU_SYSTEM_ARM qemu-system-arm qemu-system-arm)

# foreign_test(<case> <timeout> [TIER <label>] <tool var>...): TIER runs the
# case's tests of that label alone.
function(foreign_test case timeout)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIER" "")
  foreach(tool IN LISTS arg_UNPARSED_ARGUMENTS)
    if(NOT ${tool})
      lroundf_missing_tool(foreign/${case} ${tool} ${${tool}_PACKAGE} LABELS foreign)
      return()
    endif()
  endforeach()
  add_test(NAME foreign/${case}
    COMMAND ${CMAKE_COMMAND} -DCASE=${case} -DSOURCE=${PROJECT_SOURCE_DIR} -DTIER=${arg_TIER}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/foreign_build.cmake)
  # The whole suite runs inside, across every core.
  set_tests_properties(foreign/${case} PROPERTIES LABELS foreign TIMEOUT ${timeout} RUN_SERIAL TRUE)
endfunction()

# Cortex-M3, with no board declared: the module builds, its object checks
# pass, and every test that must run a program says what to declare.
foreign_test(bare_metal_no_board 600 LROUNDF_EABI_GXX)
# Hard-float flags after soft ones: no multilib matches, and configure stops.
foreign_test(no_multilib 120 LROUNDF_EABI_GXX)
# ARM Linux in Thumb-2, soft float, profiled, under qemu-arm: the whole suite.
foreign_test(linux_thumb2 2400 LROUNDF_LINUX_GXX LROUNDF_QEMU_ARM)
# A Cortex-M0+ of a user's, which no preset builds, profiled, on the micro:bit:
# the quick tier, its budgets and its cycles by its own table; and budgets
# given from outside the tree (LROUNDF_BUDGETS) are the ones held.
foreign_test(cortex_m0plus 1200 LROUNDF_EABI_GXX LROUNDF_QEMU_SYSTEM_ARM)
# clang as the build's compiler for ARM Linux, profiled, with GCC's libraries:
# Thumb-2 hard float and ARM-state soft float, their quick tier.
foreach(case thumb2_hard arm_soft)
  set(gxx LROUNDF_LINUX_HF_GXX)
  if(case STREQUAL arm_soft)
    set(gxx LROUNDF_LINUX_GXX)
  endif()
  foreign_test(linux_clang_${case} 900 TIER quick LROUNDF_CLANG ${gxx} LROUNDF_QEMU_ARM)
endforeach()
# clang for a Cortex-M3 on its board, with GCC's headers and libgcc and lld.
lroundf_find_tool(LROUNDF_LLD ld.lld lld)
foreign_test(bare_metal_clang 900 TIER quick LROUNDF_CLANG LROUNDF_EABI_GXX LROUNDF_LLD LROUNDF_QEMU_SYSTEM_ARM)
