/* SPDX-License-Identifier: MIT */
/* Uses lroundf as a user would, and tells whether the one it got is the
   program's own, from the installed library, rather than the C library's. */
#include <dlfcn.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <lroundf.h>

/* Through a pointer the compiler cannot see through: a call with a constant
   argument could be folded at compile time. */
static long (*volatile routine)(float) = lroundf;

int main(void) {
  Dl_info ours;
  Dl_info program;
  if (!dladdr((void*)routine, &ours) || !dladdr((void*)main, &program) ||
      strcmp(ours.dli_fname, program.dli_fname) != 0) {
    printf("lroundf comes from %s, not from this program\n", ours.dli_fname ? ours.dli_fname : "nowhere");
    return 1;
  }
  const float values[] = {0.5f, -2.5f, 2.5f, 0.49999997f, 8388607.5f, -INFINITY, NAN};
  const long expected[] = {1, -3, 3, 0, 8388608, LONG_MIN, LONG_MAX};
  int wrong = 0;
  for (unsigned i = 0; i < sizeof values / sizeof values[0]; ++i) {
    const long r = routine(values[i]);
    printf("lroundf(%.9g) = %ld\n", (double)values[i], r);
    wrong |= r != expected[i];
  }
  printf(wrong ? "wrong results\n" : "the program's own lroundf\n");
  return wrong;
}
