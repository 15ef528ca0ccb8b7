// SPDX-License-Identifier: MIT
// The board runner: argv[1] names one of the program's checks
// (checks/checks.h), further arguments are the check's own.  It prints the
// check's lines, then "<check>: passed", "FAILED" or "SKIPPED: " and why, and
// last the result line (checks::result), and returns the status.  Every
// program also answers "linkage" with where the lroundf it calls lies
// (linkage.cmake), which is no check and has no result line.
#include <cstdint>

#include "board.h"
#include "checks/checks.h"

namespace {

using board::print;
using text::Line;

class Printed final : public checks::Report {
  void show(Kind, const char* text) override { print(Line() << text); }
};

#ifdef __ARM_FP
// An FPU: FPSCR's RMode field (bits 23:22) is its rounding mode, and its
// cumulative flags (IOC, DZC, OFC, UFC and IXC in bits 0-4, IDC in bit 7)
// record the exceptions.  Whether they reach the routine's double-precision
// arithmetic, a single-precision FPU's runtime calls, is the checks' to find.
class Fpscr final : public checks::Platform {
 public:
  const char* set_rounding(checks::Mode mode) override {
    const std::uint32_t rmode = rmode_of(mode) << 22;
    write((read() & ~rmode_mask) | rmode);
    return (read() & rmode_mask) == rmode ? nullptr : "FPSCR does not keep the rounding mode";
  }
  void clear_flags() override { write(read() & ~flags); }
  unsigned raised_flags(bool inexact_allowed) override { return read() & flags & ~(inexact_allowed ? ixc : 0u); }
  void raise_flags() override { write(read() | flags); }

 private:
  static constexpr std::uint32_t rmode_mask = 3u << 22;
  static constexpr std::uint32_t ixc = 1u << 4;
  static constexpr std::uint32_t flags = 0x1Fu | 1u << 7;

  static std::uint32_t rmode_of(checks::Mode mode) {
    switch (mode) {
      case checks::Mode::to_nearest: return 0;
      case checks::Mode::upward: return 1;
      case checks::Mode::downward: return 2;
      case checks::Mode::toward_zero: return 3;
    }
    return 0;
  }
  static std::uint32_t read() {
    std::uint32_t value;
    asm volatile("vmrs %0, fpscr" : "=r"(value)::"memory");
    return value;
  }
  static void write(std::uint32_t value) { asm volatile("vmsr fpscr, %0" ::"r"(value) : "memory"); }
};
using BoardPlatform = Fpscr;
#else
// No FPU: the runtime rounds to nearest alone and records no flags.
class SoftFloat final : public checks::Platform {
 public:
  const char* set_rounding(checks::Mode mode) override {
    return mode == checks::Mode::to_nearest ? nullptr : "the soft-float runtime has round to nearest alone";
  }
  void clear_flags() override {}
  unsigned raised_flags(bool) override { return 0; }
  void raise_flags() override {}
};
using BoardPlatform = SoftFloat;
#endif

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
  const checks::Check* check = checks::suite.find(name);
  if (check == nullptr) {
    const Line why = Line() << "no check " << name << " in this program";
    print(why);
    checks::result(print, checks::Verdict::failed, why.text(), nullptr);
    return 2;
  }
  Printed report;
  BoardPlatform platform;
  check->run(report, platform, checks::Arguments{argc - 2, argv + 2});
  if (report.failures() != 0) {
    const Line wrong = Line() << report.failures() << " wrong";
    print(Line() << name << ": FAILED, " << wrong.text());
    checks::result(print, checks::Verdict::failed, wrong.text(), &report);
    return 1;
  }
  if (const char* why = report.skipped()) {
    print(Line() << name << ": SKIPPED: " << why);
    checks::result(print, checks::Verdict::skipped, why, &report);
    return 0;
  }
  print(Line() << name << ": passed");
  checks::result(print, checks::Verdict::passed, nullptr, &report);
  return 0;
}
