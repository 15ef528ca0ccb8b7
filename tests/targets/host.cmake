# SPDX-License-Identifier: MIT
# What the tests expect of the module on the host (x86-64, 64-bit long): its
# arithmetic is inline SSE, so it calls no runtime routine, and -pg's entry
# hook is mcount.
set(runtime_calls)
set(profile_hook mcount)
