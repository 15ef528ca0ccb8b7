// SPDX-License-Identifier: MIT
#include "baselines.h"

#include <bit>
#include <cstdint>

#include "binary32.h"
#include "lroundf_core.h"

namespace baselines {

[[gnu::noinline]] long identity_bits(float x) noexcept { return binary32::word_of(x); }

// The addend is the routine's own, so that the compiler keeps the
// double-precision addition here too.
[[gnu::noinline]] long bare_chain(float x) noexcept {
  const double wide = x;
  const double half =
      lroundf_core::half_with_sign(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(wide) >> 63));
  return binary32::word_of(static_cast<float>(wide + half));
}

}  // namespace baselines
