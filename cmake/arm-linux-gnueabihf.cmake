# SPDX-License-Identifier: MIT
# 32-bit little-endian ARM, EABI, hardware floating point (Debian's armhf,
# VFPv3-D16): long is 32 bits, and the widening, addition and narrowing are
# VFP instructions that honour the current rounding mode.
set(triple arm-linux-gnueabihf)
set(CMAKE_C_FLAGS_INIT "-mfloat-abi=hard")
set(CMAKE_CXX_FLAGS_INIT "-mfloat-abi=hard")
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)
