// SPDX-License-Identifier: MIT
// An operating system: the C library's floating-point environment.  Where
// the double arithmetic is in software (ARM Linux soft float), the C library
// may still reach a status register the CPU has, or have none to reach.
#include <cfenv>
#include <csignal>
#include <cstdint>

#include <sys/time.h>
#include <ucontext.h>

#include "checks/runner.h"

namespace checks {
namespace {

bool handling(int signal, Platform::Interrupted interrupted);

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

#if defined(__x86_64__)
  // The trap flag stops the processor after every instruction, natively and
  // at the same places every run; the kernel clears it for the handler, and
  // the interrupted code's flags get it back on return.
  const char* start_preempting(Interrupted interrupted) override {
    if (!handling(SIGTRAP, interrupted))
      return "sigaction refused SIGTRAP";
    asm volatile("pushfq\n\torq $0x100, (%%rsp)\n\tpopfq" ::: "memory", "cc");
    return nullptr;
  }
  void stop_preempting() override { asm volatile("pushfq\n\tandq $~0x100, (%%rsp)\n\tpopfq" ::: "memory", "cc"); }
#elif defined(__arm__)
  // A timer's signal, every 40 to 70 us of the host's time, another each
  // round, under the emulator, which ends a block after each instruction
  // (tests/preempt.py sets it so): where it lands differs run to run, so the
  // check goes on until every instruction was hit.
  const char* start_preempting(Interrupted interrupted) override {
    if (!handling(SIGALRM, interrupted))
      return "sigaction refused SIGALRM";
    period_ = 40 + (period_ + 7) % 31;
    const itimerval every = {{0, period_}, {0, period_}};
    return setitimer(ITIMER_REAL, &every, nullptr) == 0 ? nullptr : "setitimer refused the timer";
  }
  void stop_preempting() override {
    const itimerval never = {};
    setitimer(ITIMER_REAL, &never, nullptr);
  }

 private:
  long period_ = 0;
#else
  const char* start_preempting(Interrupted) override { return "no way to preempt a call is known here"; }
  void stop_preempting() override {}
#endif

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

Platform::Interrupted handler = nullptr;

void on_signal(int, siginfo_t*, void* context) {
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  handler(static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]));
#elif defined(__arm__)
  handler(static_cast<std::uintptr_t>(uc->uc_mcontext.arm_pc));
#else
  (void)uc;
#endif
}

// The signal's handler, once: the callback it calls from each.
bool handling(int signal, Platform::Interrupted interrupted) {
  if (handler == interrupted)
    return true;
  struct sigaction action = {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  handler = interrupted;
  return sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

Platform& platform() { return hosted; }

}  // namespace checks
