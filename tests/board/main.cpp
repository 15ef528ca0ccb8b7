// SPDX-License-Identifier: MIT
// The board's program: the checks' runner (checks/runner.h) on the board's
// platform, printing through semihosting.  Every program also answers
// "linkage" with where the lroundf it calls lies (linkage.cmake), which is no
// check and has no result line, and what cannot run on a board at all is
// reported skipped.
#include <cstdint>

#include "board.h"
#include "checks/runner.h"

namespace {

using board::print;
using text::Line;

// What cannot run on a board at all, and why.
struct Unavailable {
  const char* check;
  const char* why;
};
constexpr Unavailable unavailable[] = {
    {"profiler", "no profiling C library for bare metal; the call sequence test checks the hook"},
};

}  // namespace

int board_main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "";
  if (checks::same(name, "linkage")) {
    print(Line() << "lroundf at "
                 << text::Hex{static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(checks::routine))});
    return 0;
  }
  for (const Unavailable& u : unavailable) {
    if (checks::same(name, u.check)) {
      print(Line() << name << ": SKIPPED: " << u.why);
      checks::result(print, checks::Verdict::skipped, u.why, nullptr);
      return 0;
    }
  }
  return checks::run_check(argc, argv, checks::platform(), print);
}
