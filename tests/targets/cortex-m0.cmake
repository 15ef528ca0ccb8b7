# SPDX-License-Identifier: MIT
# What the tests expect of the module on a bare-metal Cortex-M0 (Thumb-1,
# software floating point), run on qemu's micro:bit.
set(clang_target thumbv6m-none-eabi)
include(${CMAKE_CURRENT_LIST_DIR}/cortex-m.cmake)
set(linker_script board/microbit.ld)
set(passthrough_hook arm/thumb1_hook.S)
