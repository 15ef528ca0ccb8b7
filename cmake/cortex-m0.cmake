# SPDX-License-Identifier: MIT
# Cortex-M0 (ARMv6-M, Thumb-1 only, no FPU), bare metal; its tests run on
# qemu's BBC micro:bit, the one Cortex-M0 board it models.
set(cpu cortex-m0)
set(board microbit)
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
