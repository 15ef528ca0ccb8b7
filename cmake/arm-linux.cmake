# SPDX-License-Identifier: MIT
# 32-bit ARM Linux with Debian's cross compilers, its programs run under
# user-mode emulation with the target's own loader and libraries.  The flags
# of LROUNDF_CORE_FLAGS, which every language takes, choose the port by their
# float ABI: armhf (arm-linux-gnueabihf) for -mfloat-abi=hard, armel
# (arm-linux-gnueabi) otherwise.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(debian_triple arm-linux-gnueabi)
if(LROUNDF_CORE_FLAGS MATCHES "(^| )-mfloat-abi=hard( |$)")
  set(debian_triple arm-linux-gnueabihf)
endif()
set(CMAKE_C_COMPILER ${debian_triple}-gcc)
set(CMAKE_CXX_COMPILER ${debian_triple}-g++)
set(CMAKE_C_FLAGS_INIT "${LROUNDF_CORE_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${LROUNDF_CORE_FLAGS}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LROUNDF_CORE_FLAGS)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${debian_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/${debian_triple})
