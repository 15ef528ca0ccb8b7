# SPDX-License-Identifier: MIT
# Cortex-M4F (ARMv7E-M, Thumb-2, single-precision FPU, hard-float calling
# convention), bare metal, on qemu's MPS2 board with the AN386 image.
set(cpu_flags "-mcpu=cortex-m4 -mthumb -mfloat-abi=hard -mfpu=fpv4-sp-d16")
set(LROUNDF_TARGET BOARD=mps2-an386)
include(${CMAKE_CURRENT_LIST_DIR}/arm-none-eabi.cmake)
