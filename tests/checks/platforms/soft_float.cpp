// SPDX-License-Identifier: MIT
// A board without an FPU: the runtime rounds to nearest alone, and there is
// no status register to record flags in.
#include "checks/platforms/systick.h"
#include "checks/runner.h"

namespace checks {
namespace {

class SoftFloat final : public Platform {
 public:
  const char* set_rounding(Mode mode) override {
    return mode == Mode::to_nearest ? nullptr : "the soft-float runtime has round to nearest alone";
  }
  bool has_status_register() override { return false; }
  void clear_flags() override {}
  unsigned raised_flags(bool) override { return 0; }
  void raise_flags() override {}
  const char* start_preempting(Interrupted interrupted) override { return systick::start(interrupted); }
  void stop_preempting() override { systick::stop(); }
  std::uint32_t phases() override { return board::pad_most; }
  void before_call(std::uint32_t phase) override { systick::before_call(phase); }
};

SoftFloat soft_float;

}  // namespace

Platform& platform() { return soft_float; }

}  // namespace checks
