# SPDX-License-Identifier: MIT
# Cortex-M55 (ARMv8.1-M Mainline, Thumb-2, double-precision FPU, hard-float
# calling convention), bare metal, on qemu's MPS3 board with the AN547 image.
# -mfpu=auto takes the FPU that -mcpu names, and picks the multilib without
# MVE.
set(cpu_flags "-mcpu=cortex-m55 -mthumb -mfloat-abi=hard -mfpu=auto")
set(LROUNDF_TARGET BOARD=mps3-an547)
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
