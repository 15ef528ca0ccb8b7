// SPDX-License-Identifier: MIT
// The start-up gives board_main the image C++ promises it: initialised data
// copied in, zeroed storage zero, and every dynamic initialiser run once, those
// with a priority first, the others in the order of their definitions.
#include "board.h"

namespace {

volatile int seed = 21;
int zeroed[4];
volatile int runs = 0;

// Reading a volatile object keeps each initialiser dynamic.
struct Initialised {
  int value;
  int run;
  Initialised() : value(seed * 2), run(runs + 1) { runs = run; }
};

Initialised first;
Initialised second;
[[gnu::init_priority(200)]] Initialised prioritised;

const char* fault() {
  if (seed != 21)
    return "the initialised data were not copied";
  for (int z : zeroed) {
    if (z != 0)
      return "the zeroed storage is not zero";
  }
  if (runs != 3)
    return "not three dynamic initialisers run";
  if (first.value != 42 || second.value != 42 || prioritised.value != 42)
    return "an initialiser did not run, or ran before the data were copied";
  if (prioritised.run != 1 || first.run != 2 || second.run != 3)
    return "the initialisers ran out of order";
  return nullptr;
}

}  // namespace

int board_main(int, char**) {
  if (const char* f = fault()) {
    board::print(text::Line() << "startup: FAILED: " << f);
    return 1;
  }
  board::print(text::Line() << "startup: passed");
  return 0;
}
