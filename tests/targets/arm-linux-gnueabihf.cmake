# SPDX-License-Identifier: MIT
# What the tests expect of the module on 32-bit ARM Linux with hardware
# floating point (VFPv3-D16): the widening, addition and narrowing are these
# instructions, in this order, and no runtime routine is called.
set(runtime_calls)
set(float_instructions vcvt.f64.f32 vadd.f64 vcvt.f32.f64)
set(profile_hook __gnu_mcount_nc)
set(passthrough_hook arm/passthrough_hook.S)
set(gprof arm-linux-gnueabihf-gprof)
