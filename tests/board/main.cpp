// SPDX-License-Identifier: MIT
// The board's program: the checks' runner (checks/runner.h) on the board's
// platform, printing through semihosting.  Every program also answers
// "linkage" with where the lroundf it calls lies (linkage.cmake), which is no
// check and has no result line.
#include <cstdint>

#include "board.h"
#include "checks/runner.h"

int board_main(int argc, char** argv) {
  using board::print;
  using text::Line;
  const char* name = argc > 1 ? argv[1] : "";
  if (checks::same(name, "linkage")) {
    print(Line() << "lroundf at "
                 << text::Hex{static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(checks::routine))});
    return 0;
  }
  return checks::run_check(argc, argv, checks::platform(), print);
}
