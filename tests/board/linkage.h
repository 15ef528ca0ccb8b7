// SPDX-License-Identifier: MIT
// Every board test program answers the argument "linkage" with where the
// lroundf it calls lies (linkage.cmake).
#ifndef LROUNDF_TESTS_LINKAGE_H
#define LROUNDF_TESTS_LINKAGE_H

#include <cstdint>

#include "board.h"

namespace linkage {

inline int answer(long (*routine)(float) noexcept) {
  (board::Line() << "lroundf at " << board::Hex{static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(routine))})
      .end();
  return 0;
}

}  // namespace linkage

#endif
