// SPDX-License-Identifier: MIT
// The board runner: argv[1] names one of the program's checks
// (checks/checks.h), further arguments are the check's own.  It prints the
// check's lines and then one result line, "<check>: passed", "FAILED" or
// "SKIPPED: " and why, and returns the status.  Every program also answers
// "linkage" with where the lroundf it calls lies (linkage.cmake).
#include <cstdint>

#include "board.h"
#include "checks/checks.h"

namespace {

using board::print;
using text::Line;

class Printed final : public checks::Report {
  void show(Kind, const char* text) override { print(Line() << text); }
};

// Soft float: the runtime rounds to nearest alone and records no flags.  A
// board whose FPU honours FPSCR's rounding mode would set its RMode field
// here, and clear and read its cumulative flags.
class SoftFloat final : public checks::Platform {
 public:
  const char* set_rounding(checks::Mode mode) override {
    return mode == checks::Mode::to_nearest ? nullptr : "the soft-float runtime has round to nearest alone";
  }
  void clear_flags() override {}
  unsigned raised_flags(bool) override { return 0; }
};

// What cannot run on a board at all, and why.
struct Unavailable {
  const char* check;
  const char* why;
};
constexpr Unavailable unavailable[] = {
    {"status", "the soft-float runtime records no exception flags"},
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
      return 0;
    }
  }
  const checks::Check* check = checks::suite.find(name);
  if (check == nullptr) {
    print(Line() << "no check " << name << " in this program");
    return 2;
  }
  Printed report;
  SoftFloat platform;
  check->run(report, platform, checks::Arguments{argc - 2, argv + 2});
  if (report.failures() != 0) {
    print(Line() << name << ": FAILED, " << report.failures() << " wrong");
    return 1;
  }
  if (const char* why = report.skipped()) {
    print(Line() << name << ": SKIPPED: " << why);
    return 0;
  }
  print(Line() << name << ": passed");
  return 0;
}
