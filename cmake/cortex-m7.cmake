# SPDX-License-Identifier: MIT
# Cortex-M7 (ARMv7E-M, Thumb-2, double-precision FPU, hard-float calling
# convention), bare metal, on qemu's MPS2 board with the AN500 image.
set(cpu_flags "-mcpu=cortex-m7 -mthumb -mfloat-abi=hard -mfpu=fpv5-d16")
set(LROUNDF_TARGET BOARD=mps2-an500)
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
