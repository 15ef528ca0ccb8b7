# SPDX-License-Identifier: MIT
# 32-bit little-endian ARM, EABI, software floating point (Debian's armel):
# long is 32 bits and every floating-point operation is a call into libgcc.
set(triple arm-linux-gnueabi)
set(CMAKE_C_FLAGS_INIT "-mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-mfloat-abi=soft")
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)

# The EABI names of the runtime's widening, addition and narrowing (libgcc
# also exports them as __extendsfdf2, __adddf3 and __truncdfsf2).
set(LROUNDF_RUNTIME_CALLS __aeabi_f2d __aeabi_dadd __aeabi_d2f CACHE STRING "")

# How clang builds the same module: GCC's cross headers and libraries, and
# "-meabi gnu" for the GNU profiler's entry hook (__gnu_mcount_nc).  clang
# warns that it has no rounding modes to honour on this target, and with soft
# float there are none.
set(LROUNDF_CLANG_FLAGS --target=${triple} -mfloat-abi=soft -meabi gnu -Wno-unsupported-floating-point-opt
    CACHE STRING "")
