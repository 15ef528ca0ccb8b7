# SPDX-License-Identifier: MIT
# What the tests expect of the module and of the build, from the facts of
# the target (cmake/Target.cmake).

# The runtime routines the module calls, and the profiler's hook where it is
# profiled: the only names it refers to.
set(expected_undefined ${lroundf_runtime_calls})
if(LROUNDF_PROFILE)
  list(APPEND expected_undefined ${lroundf_profile_hook})
endif()

# A double-precision FPU widens, adds and narrows by instructions, in that
# order; other targets' arithmetic is runtime calls or SSE2's, which no
# mnemonic names.
set(float_instructions)
if(lroundf_arm_eabi AND lroundf_double_fpu)
  set(float_instructions vcvt.f64.f32 vadd.f64 vcvt.f32.f64)
endif()
