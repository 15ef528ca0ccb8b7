# SPDX-License-Identifier: MIT
# What the tests expect of the module on 32-bit ARM Linux with software
# floating point.
# The EABI names of the runtime's widening, addition and narrowing (libgcc
# also exports them as __extendsfdf2, __adddf3 and __truncdfsf2), in the order
# the adjusted class calls them.
set(runtime_calls __aeabi_f2d __aeabi_dadd __aeabi_d2f)
# GCC's -pg calls it as "push {lr}; bl __gnu_mcount_nc".
set(profile_hook __gnu_mcount_nc)
# Hooks of the tests' own in its place: one that only returns, for the sweep,
# and one that records each entry, for the call sequence.
set(passthrough_hook arm/passthrough_hook.S)
set(recording_hook arm/recording_hook.S)
set(gprof arm-linux-gnueabi-gprof)
# How clang builds the same module: "-meabi gnu" for the GNU profiler's entry
# hook.  clang warns that it has no rounding modes to honour on this target,
# and with soft float there are none.
set(clang_flags --target=arm-linux-gnueabi -mfloat-abi=soft -meabi gnu -Wno-unsupported-floating-point-opt)
