// SPDX-License-Identifier: MIT
#include "floors.h"

#include <bit>
#include <cstdint>

#include "lroundf_core.h"

namespace floors {

[[gnu::noinline]] long identity_bits(float x) noexcept { return std::bit_cast<std::uint32_t>(x); }

// The addend is the routine's own, so that the compiler keeps the
// double-precision addition here too.
[[gnu::noinline]] long bare_chain(float x) noexcept {
  const double wide = x;
  const double half =
      lroundf_core::half_with_sign(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(wide) >> 63));
  return std::bit_cast<std::uint32_t>(static_cast<float>(wide + half));
}

}  // namespace floors
