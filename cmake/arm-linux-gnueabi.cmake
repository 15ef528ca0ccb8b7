# 32-bit little-endian ARM, EABI, software floating point (Debian's armel):
# long is 32 bits and every floating-point operation is a call into libgcc.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(triple arm-linux-gnueabi)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_C_FLAGS_INIT "-mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-mfloat-abi=soft")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under user-mode emulation, with the target's own loader
# and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/${triple})

# The EABI names of the runtime's widening, addition and narrowing (libgcc
# also exports them as __extendsfdf2, __adddf3 and __truncdfsf2), and the
# entry hook that GCC's -pg calls, as "push {lr}; bl __gnu_mcount_nc".
set(LROUNDF_RUNTIME_CALLS __aeabi_f2d __aeabi_dadd __aeabi_d2f CACHE STRING "")
set(LROUNDF_PROFILE_HOOK __gnu_mcount_nc CACHE STRING "")
set(LROUNDF_GPROF ${triple}-gprof CACHE STRING "")
