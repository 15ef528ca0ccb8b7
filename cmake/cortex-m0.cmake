# SPDX-License-Identifier: MIT
# Cortex-M0 (ARMv6-M, Thumb-1 only, no FPU), bare metal, on qemu's BBC
# micro:bit, the one Cortex-M0 board it models.
set(cpu_flags "-mcpu=cortex-m0 -mthumb -mfloat-abi=soft")
set(LROUNDF_TARGET BOARD=microbit)
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
