/* SPDX-License-Identifier: MIT */
/* A few results of lroundf, printed and checked; the exit status says whether
   they are right. */
#include <limits.h>

#include <lroundf.h>

#include "semihosting.h"

volatile unsigned hook_calls; /* counted by hook.S when the module is profiled */

/* Through a pointer the compiler cannot see through: a call with a constant
   argument could be folded at compile time. */
static long (*volatile routine)(float) = lroundf;

static void print_long(long value) {
  char text[16];
  char* at = text + sizeof text;
  unsigned long magnitude = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
  *--at = '\0';
  do {
    *--at = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0)
    *--at = '-';
  semihosting_write(at);
}

int main(void) {
  const float values[] = {0.5f, -2.5f, 2.5f, 0.49999997f, 8388607.5f, -__builtin_inff(), __builtin_nanf("")};
  const long expected[] = {1, -3, 3, 0, 8388608, LONG_MIN, LONG_MAX};
  const unsigned count = sizeof values / sizeof values[0];
  int wrong = 0;
  for (unsigned i = 0; i < count; ++i) {
    const long r = routine(values[i]);
    print_long(r);
    semihosting_write(r == expected[i] ? " right\n" : " WRONG\n");
    wrong |= r != expected[i];
  }
  semihosting_write("hook calls: ");
  print_long((long)hook_calls);
  semihosting_write(wrong ? "\nwrong results\n" : "\nall right\n");
  return wrong;
}
