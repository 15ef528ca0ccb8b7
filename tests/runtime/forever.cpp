// SPDX-License-Identifier: MIT
// A program that never ends, for the board runner's time limit
// (time_limit.cmake).
#include "board.h"

namespace {

volatile unsigned spins;

}  // namespace

int board_main(int, char**) {
  for (;;)
    spins = spins + 1;
}
