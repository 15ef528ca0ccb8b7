// SPDX-License-Identifier: MIT
// The two baselines the routine is measured against, compiled apart so that
// every call is a real call.
#ifndef LROUNDF_BENCH_BASELINES_H
#define LROUNDF_BENCH_BASELINES_H

namespace baselines {

// An opaque function that only returns its argument's bits: the cost of a
// call and nothing else.
long identity_bits(float x) noexcept;

// Just the widening, the addition of +0.5 or -0.5 and the narrowing, the
// adjusted class's arithmetic, with the result's bits returned.
long bare_chain(float x) noexcept;

}  // namespace baselines

#endif
