#include "floors.h"

#include <bit>
#include <cstdint>

namespace floors {

[[gnu::noinline]] long identity_bits(float x) noexcept { return std::bit_cast<std::uint32_t>(x); }

// The addend is built from bits, as the routine builds it, so that the
// compiler keeps the double-precision addition.
[[gnu::noinline]] long bare_chain(float x) noexcept {
  const double wide = x;
  const auto sign = std::bit_cast<std::uint64_t>(wide) & std::uint64_t{1} << 63;
  const double half = std::bit_cast<double>(0x3FE0'0000'0000'0000 | sign);
  return std::bit_cast<std::uint32_t>(static_cast<float>(wide + half));
}

}  // namespace floors
