/* SPDX-License-Identifier: MIT */
/* The profiled module under a hook of hook.S.  Nothing but the module defines
   lroundf in this program (no libm is linked), and the hook counts the calls,
   which only the profiled module makes. */
#include <limits.h>
#include <math.h>
#include <stdio.h>

#include <lroundf.h>

#ifdef HOOK_KEEPS_VFP
enum { keeps_vfp = 1 };
#else
enum { keeps_vfp = 0 };
#endif
/* GCC's object reads its argument from s0 after the hook returns; clang's
   copies it to a callee-saved register first, which any hook keeps. */
#ifdef ARGUMENT_AFTER_HOOK
enum { argument_after_hook = 1 };
#else
enum { argument_after_hook = 0 };
#endif

static volatile unsigned hook_calls;

/* What a profiler's C code may well do: its float result is in s0. */
float hook_helper(void);
float hook_helper(void) {
  ++hook_calls;
  return 3.0f;
}

/* Through a pointer the compiler cannot see through: a call with a constant
   argument could be folded at compile time. */
static long (*volatile routine)(float) = lroundf;

int main(void) {
  const float values[] = {0.5f, -2.5f, 1.5f, 0.49999997f, 8388607.5f, -INFINITY, NAN};
  const long kept[] = {1, -3, 2, 0, 8388608, LONG_MIN, LONG_MAX};
  const unsigned count = sizeof values / sizeof values[0];
  int wrong = 0;
  for (unsigned i = 0; i < count; ++i) {
    const long r = routine(values[i]);
    /* Unkept, s0 holds the helper's 3.0f when the module reads its argument. */
    const long expected = keeps_vfp || !argument_after_hook ? kept[i] : 3;
    printf("lroundf(%.9g) = %ld, expected %ld\n", (double)values[i], r, expected);
    wrong |= r != expected;
  }
  if (hook_calls != count) {
    printf("the hook ran %u times for %u calls: this lroundf is not the profiled module\n", hook_calls, count);
    return 1;
  }
  return wrong;
}
