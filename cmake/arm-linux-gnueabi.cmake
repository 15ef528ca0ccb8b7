# SPDX-License-Identifier: MIT
# 32-bit little-endian ARM, EABI, software floating point (Debian's armel):
# long is 32 bits and every floating-point operation is a call into libgcc.
set(triple arm-linux-gnueabi)
set(CMAKE_C_FLAGS_INIT "-mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-mfloat-abi=soft")
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)
