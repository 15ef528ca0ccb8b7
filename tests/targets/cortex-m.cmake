# SPDX-License-Identifier: MIT
# What the Cortex-M targets' tests share: the module calls libgcc's EABI
# routines as on ARM Linux, and -pg enters the hook the same way.  There is no
# C library, so the tests are the freestanding programs of tests/board.
set(board_tests ON)
set(runtime_calls __aeabi_f2d __aeabi_dadd __aeabi_d2f)
set(profile_hook __gnu_mcount_nc)
set(recording_hook arm/thumb1_hook.S)
# clang's bare-metal driver drops a plain -pg: the front end takes it, with
# "-meabi gnu" for the GNU hook.  It has no C++ library of its own there, so
# it takes GCC's (the compiler's implicit include directories), and GCC's
# enum size, so that its object links beside GCC's code.
set(clang_profile_flags -Xclang -pg)
set(clang_includes ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
list(FILTER clang_includes INCLUDE REGEX "/c\\+\\+/")
list(TRANSFORM clang_includes PREPEND -isystem)
set(clang_flags --target=${clang_target} -mfloat-abi=soft -meabi gnu -fshort-enums ${clang_includes} -Wno-unsupported-floating-point-opt)
