# SPDX-License-Identifier: MIT
# Cortex-M33 (ARMv8-M Mainline, Thumb-2, single-precision FPU, hard-float
# calling convention), bare metal, on qemu's MPS2 board with the AN505 image.
set(cpu_flags "-mcpu=cortex-m33 -mthumb -mfloat-abi=hard -mfpu=fpv5-sp-d16")
set(LROUNDF_TARGET BOARD=mps2-an505)
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
