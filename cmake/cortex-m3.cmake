# SPDX-License-Identifier: MIT
# Cortex-M3 (ARMv7-M, Thumb-2, no FPU), bare metal; its tests run on qemu's
# MPS2 board with the AN385 image.
set(cpu cortex-m3)
set(board mps2-an385)
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
