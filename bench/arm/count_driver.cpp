// SPDX-License-Identifier: MIT
// Calls lroundf on a fixed set of inputs of the class named by its argument,
// from drive_calls(), so that an execution trace of this program shows what each
// call costs: everything between lroundf's entry and the return to drive_calls().
// On ARM Linux it is linked statically with -pg, so the profiler's real hook
// runs and every symbol is in the trace; on a bare-metal board it runs on the
// board runtime with the pass-through hook.
#include "lroundf.h"

#ifdef LROUNDF_BOARD
#include "board.h"
#else
#include <sys/time.h>

#include <csignal>
#endif

// The program's preemption: a loop that the exception (a board's SysTick,
// whose vector is board_systick) or the signal (a timer's on Linux, handled
// by on_preemption) ends.  The counter reads from the trace the frame that it
// pushed below the loop's sp.
extern "C" {
void await_preemption();
void on_preemption(int);
}

namespace {

long (*volatile routine)(float) noexcept = &lroundf;

struct Class {
  const char* name;
  float inputs[8];
};

// Both ends of each class and points between, with both signs where the
// routine's work depends on it.
constexpr Class classes[] = {
    {"small", {0.0f, -0.0f, 0x1p-149f, -0x1p-126f, 0.25f, -0.3f, 0x1.fffffep-2f, -0x1.fffffep-2f}},
    {"adjusted", {0.5f, -0.5f, 1.5f, -2.5f, 3.49f, -1000.5f, 0x1.fffffep22f, -0x1.fffffep22f}},
    {"integral", {0x1p23f, -0x1p23f, 0x1p24f, -3e8f, 0x1.fffffep30f, -0x1.fffffep30f, 12345678.0f, -0x1.8p29f}},
    {"saturated",
     {0x1p31f, -0x1p31f, 3e9f, -1e20f, __builtin_inff(), -__builtin_inff(), __builtin_nanf(""), -__builtin_nanf("")}},
};

volatile long sink;

[[gnu::noinline]] void drive_calls(const Class& c) {
  long sum = 0;
  for (float x : c.inputs)
    sum += routine(x);
  sink = sum;
}

bool same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

volatile bool preempted;

// The call first leaves the floating-point context active where the float
// ABI passes the argument in a register, so that an FPU core pushes its
// extended frame, as it does under a caller that uses the FPU.
void preempt() {
  sink = routine(0.5f);
#ifdef LROUNDF_BOARD
  board::on_tick([](const std::uint32_t*) { preempted = true; });
  board::tick_in(1000);
  await_preemption();
  board::tick_off();
#else
  struct sigaction action = {};
  action.sa_handler = on_preemption;
  sigaction(SIGALRM, &action, nullptr);
  const itimerval every{{0, 1000}, {0, 1000}};
  setitimer(ITIMER_REAL, &every, nullptr);
  await_preemption();
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
#endif
}

}  // namespace

#ifdef LROUNDF_BOARD
int board_main(int argc, char** argv) {
#else
int main(int argc, char** argv) {
  // The profiler's sampling clock would interrupt a call now and then: its
  // signal handler would count as the call's, and the interrupted instruction
  // is run again.  The hook's own work, the call-graph arcs, goes on.
  const itimerval off{};
  setitimer(ITIMER_PROF, &off, nullptr);
#endif
  if (argc >= 2 && same(argv[1], "preempted")) {
    preempt();
    return 0;
  }
  for (const Class& c : classes) {
    if (argc < 2 || same(argv[1], c.name))
      drive_calls(c);
  }
  return 0;
}

// The timer repeats: what lands before the loop is forgotten, and the counter
// takes only a preemption of the loop itself.
[[gnu::noinline]] void await_preemption() {
  preempted = false;
  while (!preempted) {
  }
}

void on_preemption(int) { preempted = true; }
