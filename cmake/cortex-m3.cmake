# SPDX-License-Identifier: MIT
# Cortex-M3 (ARMv7-M, Thumb-2, no FPU), bare metal, on qemu's MPS2 board with
# the AN385 image.
set(cpu_flags "-mcpu=cortex-m3 -mthumb -mfloat-abi=soft")
set(LROUNDF_TARGET BOARD=mps2-an385)
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
