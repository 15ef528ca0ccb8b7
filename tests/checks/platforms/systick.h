// SPDX-License-Identifier: MIT
// Preemption on a board: SysTick's exception, once before each call, placed
// by construction.  Under qemu's -icount (tests/preempt.py sets it) a count
// is a fixed number of instructions T and the exception lands at an exact
// one.  Before each call the count starts from C, then a pad of exactly p
// instructions runs (support/board): the exception lands C*T - p
// instructions on from the count's start, and as p steps through 0 to
// pad_most - 1, one a round, with C*T about pad_most, it lands at every
// instruction of the call.  T is measured once.
#ifndef LROUNDF_TESTS_CHECKS_PLATFORMS_SYSTICK_H
#define LROUNDF_TESTS_CHECKS_PLATFORMS_SYSTICK_H

#include <cstdint>

#include "board.h"
#include "checks/checks.h"

namespace checks::systick {

inline Platform::Interrupted interrupted = nullptr;
inline std::uint32_t counts = 0;  // C

inline void tick(const std::uint32_t* frame) {
  board::tick_off();
  interrupted(frame[6]);
}

// C, with C*T a little under pad_most: the counts a pad of pad_most takes,
// measured over 16, less two, since the exception comes a count after C
// counts, and the earliest landing wants a count to spare.
inline std::uint32_t measured() {
  constexpr std::uint32_t from = 0xFFFFFF;
  board::count_from(from);
  for (int i = 0; i < 16; ++i)
    board::pad(board::pad_most - 1);
  const std::uint32_t each = (from - board::count()) / 16;
  board::tick_off();
  return each > 2 ? each - 2 : 1;
}

inline const char* start(Platform::Interrupted callback) {
  interrupted = callback;
  board::on_tick(tick);
  if (counts == 0)
    counts = measured();
  return nullptr;
}

inline void before_call(std::uint32_t phase) {
  board::tick_in(counts);
  board::pad(phase);
}

inline void stop() { board::tick_off(); }

}  // namespace checks::systick

#endif
