// SPDX-License-Identifier: MIT
// A user's bare-metal program against the installed lroundf, on the project's
// board runtime.  Nothing but libgcc is linked beside it, so the lroundf it
// gets can only be the installed one; it checks a few results.
#include <lroundf.h>

#include "board.h"

namespace {

// Through a pointer the compiler cannot see through: a call with a constant
// argument could be folded at compile time.
long (*volatile routine)(float) noexcept = &lroundf;

}  // namespace

int board_main(int, char**) {
  const float values[] = {0.5f, -2.5f, 2.5f, 0.49999997f, 8388607.5f, -__builtin_inff(), __builtin_nanf("")};
  const long expected[] = {1, -3, 3, 0, 8388608, -2147483647 - 1, 2147483647};
  int wrong = 0;
  for (unsigned i = 0; i < sizeof values / sizeof values[0]; ++i) {
    const long r = routine(values[i]);
    board::print(text::Line() << "lroundf of word " << text::Hex{__builtin_bit_cast(unsigned, values[i])} << " = "
                              << r);
    wrong |= r != expected[i] ? 1 : 0;
  }
  board::print(wrong != 0 ? "wrong results\n" : "the installed lroundf\n");
  return wrong;
}
