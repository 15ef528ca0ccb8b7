// SPDX-License-Identifier: MIT
// An operating system: the C library's floating-point environment.  Where
// the double arithmetic is in software (ARM Linux soft float), the C library
// may still reach a status register the CPU has, or have none to reach.
#include <cfenv>

#include "checks/runner.h"

namespace checks {
namespace {

class Hosted final : public Platform {
 public:
  const char* set_rounding(Mode mode) override {
    const int value = fenv_of(mode);
    if (std::fesetround(value) != 0 || std::fegetround() != value)
      return "the C library does not set it";
    return nullptr;
  }
  // A register keeps a flag raised in it.
  bool has_status_register() override {
    const bool kept = std::feraiseexcept(FE_ALL_EXCEPT) == 0 && std::fetestexcept(FE_ALL_EXCEPT) != 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    return kept;
  }
  void clear_flags() override { std::feclearexcept(FE_ALL_EXCEPT); }
  unsigned raised_flags(bool inexact_allowed) override {
    const int allowed = inexact_allowed ? FE_INEXACT : 0;
    return static_cast<unsigned>(std::fetestexcept(FE_ALL_EXCEPT & ~allowed));
  }
  void raise_flags() override { std::feraiseexcept(FE_ALL_EXCEPT); }

 private:
  static int fenv_of(Mode mode) {
    switch (mode) {
      case Mode::to_nearest: return FE_TONEAREST;
      case Mode::upward: return FE_UPWARD;
      case Mode::downward: return FE_DOWNWARD;
      case Mode::toward_zero: return FE_TOWARDZERO;
    }
    return FE_TONEAREST;
  }
};

Hosted hosted;

}  // namespace

Platform& platform() { return hosted; }

}  // namespace checks
