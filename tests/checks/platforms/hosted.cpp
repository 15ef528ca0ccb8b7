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

#if defined(__arm__)
volatile std::sig_atomic_t preempting = 0;
long delay = 0;

bool again() {
  delay = 40 + (delay + 7) % 31;
  const itimerval once = {{0, 0}, {0, delay}};
  return setitimer(ITIMER_REAL, &once, nullptr) == 0;
}
#endif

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
  // A timer's signal, 40 to 70 us of the host's time after the last one's
  // handler, another each time, under the emulator, which ends a block after
  // each instruction (tests/preempt.py sets it so): where it lands differs run
  // to run, so the check goes on until every instruction was hit.  A timer
  // that repeated on its own would, where the emulator takes longer over the
  // handler than its period (qemu 10), interrupt the same instruction again
  // and again.
  const char* start_preempting(Interrupted interrupted) override {
    if (!handling(SIGALRM, interrupted))
      return "sigaction refused SIGALRM";
    preempting = 1;
    return again() ? nullptr : "setitimer refused the timer";
  }
  void stop_preempting() override {
    preempting = 0;
    const itimerval never = {};
    setitimer(ITIMER_REAL, &never, nullptr);
  }
#else
#error "no way to preempt a call is known for this target"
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

// The handler runs on a stack of its own, and writes over the interrupted
// stack below what its ABI leaves to the interrupted code (x86-64's red
// zone), as an interrupt's frame does on a core with one stack: a value
// kept below the stack pointer is lost, here as there.
constexpr std::uintptr_t clobbered = 256;
#if defined(__x86_64__)
constexpr std::uintptr_t red_zone = 128;
#else
constexpr std::uintptr_t red_zone = 0;
#endif
alignas(16) unsigned char own_stack[64 * 1024];

void on_signal(int, siginfo_t*, void* context) {
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  const auto pc = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
  const auto sp = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__arm__)
  const auto pc = static_cast<std::uintptr_t>(uc->uc_mcontext.arm_pc);
  const auto sp = static_cast<std::uintptr_t>(uc->uc_mcontext.arm_sp);
#endif
  // The kernel gives the interrupted stack pointer as a number.
  auto* below =
      reinterpret_cast<volatile unsigned char*>(sp - red_zone - clobbered);  // NOLINT(performance-no-int-to-ptr)
  for (std::uintptr_t i = 0; i < clobbered; ++i)
    below[i] = 0xA5;
  handler(pc);
#if defined(__arm__)
  if (preempting != 0)
    again();
#endif
}

// The signal's handler, once: the callback it calls from each.
bool handling(int signal, Platform::Interrupted interrupted) {
  if (handler == interrupted)
    return true;
  stack_t own = {};
  own.ss_sp = own_stack;
  own.ss_size = sizeof own_stack;
  if (sigaltstack(&own, nullptr) != 0)
    return false;
  struct sigaction action = {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  handler = interrupted;
  return sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

Platform& platform() { return hosted; }

}  // namespace checks
