# SPDX-License-Identifier: MIT
# Bare-metal Cortex-M with Debian's arm-none-eabi GCC: Thumb code, no
# operating system.  The core is chosen by its flags, LROUNDF_CORE_FLAGS
# (-mcpu, -mthumb, -mfloat-abi, -mfpu), which every language takes, and its
# board is declared beside them (LROUNDF_TARGET BOARD=<machine>), as each
# preset does.
# Without them GCC builds for ARM state, which no Cortex-M runs; a build that
# gives every language its flags itself (CMAKE_<LANG>_FLAGS) needs none.
get_property(checking_compiler GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT LROUNDF_CORE_FLAGS AND NOT CMAKE_CXX_FLAGS AND NOT checking_compiler)
  message(FATAL_ERROR "LROUNDF_CORE_FLAGS is empty: give the core's flags, e.g. "
                      "-DLROUNDF_CORE_FLAGS=\"-mcpu=cortex-m3 -mthumb -mfloat-abi=soft\"")
endif()
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
set(CMAKE_C_FLAGS_INIT "${LROUNDF_CORE_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${LROUNDF_CORE_FLAGS}")
set(CMAKE_ASM_FLAGS_INIT "${LROUNDF_CORE_FLAGS}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LROUNDF_CORE_FLAGS)
# No C library to link a test program against while CMake checks the compilers.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
