// SPDX-License-Identifier: MIT
/* lroundf: round a float to the nearest long, halfway cases away from zero. */
#ifndef LROUNDF_H
#define LROUNDF_H

#ifdef __cplusplus
extern "C" {
#endif

/* Rounds x to the nearest integer, halfway cases away from zero.  A result
   outside the range of long, an infinity or a NaN gives LONG_MAX when the
   sign bit of x is clear and LONG_MIN when it is set.  Sets no errno and
   raises no floating-point exception but, at most, inexact. */
#ifdef __cplusplus
long lroundf(float x) noexcept;
#else
long lroundf(float x);
#endif

#ifdef __cplusplus
}
#endif

#endif
