// SPDX-License-Identifier: MIT
// Preemption on a board: SysTick's exception, every `period` counts of the
// processor's clock (support/board), long enough that the handler's own
// work ends before the next.  Under qemu's -icount (tests/preempt.py sets
// it) each count is a fixed number of instructions, and the exception lands
// at an exact one.
#ifndef LROUNDF_TESTS_CHECKS_PLATFORMS_SYSTICK_H
#define LROUNDF_TESTS_CHECKS_PLATFORMS_SYSTICK_H

#include <cstdint>

#include "board.h"
#include "checks/checks.h"

namespace checks::systick {

constexpr std::uint32_t period = 127;
inline Platform::Interrupted interrupted = nullptr;

inline void tick(const std::uint32_t* frame) { interrupted(frame[6]); }

inline const char* start(Platform::Interrupted callback) {
  interrupted = callback;
  board::on_tick(tick);
  board::tick_in(period);
  return nullptr;
}

inline void stop() { board::tick_off(); }

}  // namespace checks::systick

#endif
