// SPDX-License-Identifier: MIT
// A board with an FPU: FPSCR's RMode field (bits 23:22) is its rounding mode,
// and its cumulative flags (IOC, DZC, OFC, UFC and IXC in bits 0-4, IDC in
// bit 7) record the exceptions.  Whether they reach the routine's
// double-precision arithmetic, a single-precision FPU's runtime calls, is the
// checks' to find.
#include <cstdint>

#include "checks/platforms/systick.h"
#include "checks/runner.h"

namespace checks {
namespace {

class Fpscr final : public Platform {
 public:
  const char* set_rounding(Mode mode) override {
    const std::uint32_t rmode = rmode_of(mode) << 22;
    write((read() & ~rmode_mask) | rmode);
    return (read() & rmode_mask) == rmode ? nullptr : "FPSCR does not keep the rounding mode";
  }
  bool has_status_register() override { return true; }
  void clear_flags() override { write(read() & ~flags); }
  unsigned raised_flags(bool inexact_allowed) override { return read() & flags & ~(inexact_allowed ? ixc : 0u); }
  void raise_flags() override { write(read() | flags); }

 private:
  static constexpr std::uint32_t rmode_mask = 3u << 22;
  static constexpr std::uint32_t ixc = 1u << 4;
  static constexpr std::uint32_t flags = 0x1Fu | 1u << 7;

  const char* start_preempting(Interrupted interrupted) override { return systick::start(interrupted); }
  void stop_preempting() override { systick::stop(); }
  std::uint32_t phases() override { return board::pad_most; }
  void before_call(std::uint32_t phase) override { systick::before_call(phase); }

 private:
  static std::uint32_t rmode_of(Mode mode) {
    switch (mode) {
      case Mode::to_nearest: return 0;
      case Mode::upward: return 1;
      case Mode::downward: return 2;
      case Mode::toward_zero: return 3;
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

Fpscr fpscr;

}  // namespace

Platform& platform() { return fpscr; }

}  // namespace checks
