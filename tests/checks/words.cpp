// SPDX-License-Identifier: MIT
// The checks of what the routine returns:
//   table [calls]             the cases that matter, each row for x and -x;
//                             with calls, a line for each call, in the order
//                             made: `call WORD CLASS` (the coverage's classes)
//   model                     the exact model against the table's hand-read results
//   modes MODE                the table in a rounding mode
//   sweep MODE FIRST LAST [SCOPE...]
//                             every word from FIRST to LAST, whole blocks of the
//                             model's, against the exact model
//   status                    the floating-point status flags each of the
//                             table's calls raises, and those it leaves
//   preempt SIZE [WANTED]     the table's calls, preempted at every
//                             instruction the platform can stop, the
//                             handler calling the routine too; SIZE is the
//                             bytes of the routine's code, in hex, and the
//                             rounds go on until a call was interrupted at
//                             each offset WANTED marks, within a bound: its
//                             k-th hex digit's bit b marks offset 4k + b
// The sweep's SCOPE narrows it for builds whose arithmetic is the full
// sweep's own and only the compiler or the instrumentation differs:
//   directed-adjusted   the directed modes take only the adjusted class, the
//                       one whose arithmetic depends on the mode; round to
//                       nearest still takes every word
//   adjusted            every mode takes only the adjusted class, the one
//                       that runs the arithmetic; the table and the call
//                       sequence take both ends of the others
//   routine-only        the 32-bit core, compiled with the checks and the same
//                       in every variant, is left to the shipped build's sweep
//   to-nearest          the directed modes are left to the shipped build's
//                       sweep; the modes check still takes the table in each
#include <cstdint>

#include "checks/checks.h"
#include "lroundf_core.h"
#include "reference.h"
#include "table.h"

namespace checks {
namespace {

using binary32::Class;

// Where long is wider than the targets' 32 bits, the sweep takes the core
// with a 32-bit result too, in both classification forms, as the targets
// compile it.
constexpr bool wide_long = sizeof(long) != sizeof(std::int32_t);

// Whether the arithmetic honours the mode: 1 + 0.75 ulp and its negative
// round differently in each.  In double precision, the routine's: beside a
// single-precision FPU the mode reaches the float instructions alone.
bool takes_effect(Mode mode) {
  volatile double one = 1.0;
  volatile double tail = 0x1.8p-53;  // 0.75 ulp of 1
  const double up = one + tail;
  const double down = -one - tail;
  const double next = 0x1.0000000000001p0;  // 1 + ulp
  switch (mode) {
    case Mode::to_nearest: return up == next && down == -next;
    case Mode::upward: return up == next && down == -1.0;
    case Mode::downward: return up == 1.0 && down == -next;
    case Mode::toward_zero: return up == 1.0 && down == -1.0;
  }
  return false;
}

// A rounding mode for the guard's lifetime; round to nearest is back on
// leaving.
class Rounding {
 public:
  Rounding(Platform& platform, Mode mode) : platform_(platform), mode_(mode), refused_(platform.set_rounding(mode)) {}
  ~Rounding() { platform_.set_rounding(Mode::to_nearest); }
  Rounding(const Rounding&) = delete;
  Rounding& operator=(const Rounding&) = delete;

  // Whether the mode is in effect; the check does not apply otherwise: the
  // platform cannot give the routine's arithmetic the mode.
  bool in_effect(Report& report) const {
    if (refused_ != nullptr)
      report.not_applicable(Line() << name_of(mode_) << ": " << refused_);
    else if (!takes_effect(mode_))
      report.not_applicable(Line() << name_of(mode_) << " does not take effect in this arithmetic");
    else
      return true;
    return false;
  }

 private:
  Platform& platform_;
  Mode mode_;
  const char* refused_;
};

long table_rows(Report& report, bool calls = false) {
  long checked = 0;
  for (const table::Row& row : table::rows) {
    for (const auto& c : table::both_signs<long>(row)) {
      if (calls)
        report.detail(Line() << "call " << Hex{c.word} << " " << binary32::name_of(binary32::class_of<long>(c.word)));
      const long got = call_word(c.word);
      if (got != c.expected)
        report.fail(Line() << binary32::name_of(binary32::class_of<long>(c.word)) << ": lroundf(" << Hex{c.word}
                           << ") = " << got << ", expected " << c.expected);
      ++checked;
    }
  }
  return checked;
}

void table_check(Report& report, Platform&, Arguments arguments) {
  const bool calls = arguments[0] != nullptr && same(arguments[0], "calls");
  if (arguments[0] != nullptr && !calls) {
    report.fail("the table takes no argument but calls");
    return;
  }
  const long checked = table_rows(report, calls);
  report.scope().classes = Scope::Classes::every;
  report.scope().words = static_cast<std::uint64_t>(checked);
  report.note(Line() << checked << " words checked");
}

// The table's values come from reading the words by hand; the model the
// sweep trusts must agree with them.
void model_check(Report& report, Platform&, Arguments) {
  for (const table::Row& row : table::rows) {
    const std::int32_t r32 = reference::rounded<std::int32_t>(row.word);
    const std::int64_t r64 = reference::rounded<std::int64_t>(row.word);
    if (r32 != row.r32)
      report.fail(Line() << "32 bits: model(" << Hex{row.word} << ") = " << r32 << ", the table has " << row.r32);
    if (r64 != row.r64)
      report.fail(Line() << "64 bits: model(" << Hex{row.word} << ") = " << r64 << ", the table has " << row.r64);
  }
}

void modes_check(Report& report, Platform& platform, Arguments arguments) {
  Mode mode{};
  if (!mode_named(arguments[0], mode)) {
    report.fail("give the mode, as to_nearest, upward, downward or toward_zero");
    return;
  }
  report.scope().set_mode(mode);
  const Rounding rounding(platform, mode);
  if (!rounding.in_effect(report))
    return;
  const long checked = table_rows(report);
  report.scope().classes = Scope::Classes::every;
  report.scope().words = static_cast<std::uint64_t>(checked);
  report.note(Line() << name_of(mode) << ": " << checked << " words checked");
}

bool parse_word(const char* text, std::uint32_t& w) {
  if (text == nullptr || text[0] != '0' || text[1] != 'x' || text[2] == '\0')
    return false;
  w = 0;
  for (const char* p = text + 2; *p != '\0'; ++p) {
    const char c = *p;
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0 || (w >> 28) != 0)
      return false;
    w = w << 4 | static_cast<std::uint32_t>(digit);
  }
  return true;
}

struct SweepScope {
  bool adjusted_only;  // in this mode
  bool core32;
};

constexpr int block_bits = reference::Block<long>::bits;

bool adjusted_block(std::uint32_t block) {
  return binary32::class_of<std::int32_t>(block << block_bits) == Class::adjusted;
}

// A wrong result: kept out of line, so that the sweep's loops hold their
// registers.
[[gnu::noinline, gnu::cold]] void wrong(Report& report, Mode mode, std::uint32_t w, long got, long want) {
  report.fail(Line() << name_of(mode) << ": lroundf(" << Hex{w} << ") = " << got << ", expected " << want);
}

// Every word of a block against the model's result for it.  The loop only
// gathers the differences, so that it branches on nothing but itself; a block
// that differs anywhere is run again word by word to name each wrong result.
// A uniform block's result is one constant: the loop is then the call, an
// exclusive or and an or.
template <class Expected>
void check_block(Report& report, Mode mode, std::uint32_t block, Expected expected) {
  long (*const call)(float) noexcept = routine;
  const std::uint32_t first = block << block_bits;
  unsigned long differs = 0;
  // Unrolled, the loop's own instructions fall in the routine's returns'
  // translation blocks under an emulator.
#pragma GCC unroll 4
  for (std::uint32_t low = 0; low < 1u << block_bits; ++low) {
    const std::uint32_t w = first | low;
    differs |= static_cast<unsigned long>(call(binary32::float_of(w)) ^ expected(w));
  }
  if (differs == 0)
    return;
  const long failures = report.failures();
  for (std::uint32_t low = 0; low < 1u << block_bits; ++low) {
    const std::uint32_t w = first | low;
    if (const long got = call(binary32::float_of(w)), want = expected(w); got != want)
      wrong(report, mode, w, got, want);
  }
  if (report.failures() == failures)
    report.fail(Line() << name_of(mode) << ": words " << Hex{first} << " to " << Hex{first | ~0u >> (32 - block_bits)}
                       << " differed from the model once and not again");
}

// The 32-bit core, both classification forms, over a block.
void check_core32(Report& report, Mode mode, std::uint32_t block) {
  using lroundf_core::Classify;
  const reference::Block<std::int32_t> expected32(block);
  for (std::uint32_t low = 0; low < 1u << block_bits; ++low) {
    const std::uint32_t w = block << block_bits | low;
    const float x = binary32::float_of(w);
    const std::int32_t want32 = expected32(w);
    const std::int32_t by_word = lroundf_core::round_to_nearest<std::int32_t, Classify::by_word>(x);
    const std::int32_t by_exponent = lroundf_core::round_to_nearest<std::int32_t, Classify::by_exponent>(x);
    if (by_word != want32 || by_exponent != want32)
      report.fail(Line() << name_of(mode) << ": 32-bit core(" << Hex{w} << ") = " << by_word << " by word, "
                         << by_exponent << " by exponent, expected " << want32);
  }
}

// A block shares its sign and exponent, so the whole block falls in one
// class, and its status flags are checked together.
void sweep_block(Report& report, Platform& platform, Mode mode, SweepScope scope, std::uint32_t block) {
  const reference::Block<long> expected(block);
  platform.clear_flags();
  if (expected.uniform())
    check_block(report, mode, block, [r = expected(block << block_bits)](std::uint32_t) { return r; });
  else
    check_block(report, mode, block, expected);
  if (wide_long && scope.core32)
    check_core32(report, mode, block);
  if (const unsigned raised = platform.raised_flags(adjusted_block(block)))
    report.fail(Line() << name_of(mode) << ": words " << Hex{block << block_bits} << " to "
                       << Hex{block << block_bits | ~0u >> (32 - block_bits)} << " raised flags " << Hex{raised});
}

void sweep_check(Report& report, Platform& platform, Arguments arguments) {
  constexpr std::uint32_t low_bits = (1u << block_bits) - 1;
  Mode mode{};
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  if (!mode_named(arguments[0], mode) || !parse_word(arguments[1], first) || !parse_word(arguments[2], last) ||
      (first & low_bits) != 0 || (last & low_bits) != low_bits || last < first) {
    report.fail("give the mode and the first and last words of whole blocks, as to_nearest 0x00000000 0x0fffffff");
    return;
  }
  report.scope().set_mode(mode);
  report.scope().set_range(first, last);
  SweepScope scope{false, true};
  for (int i = 3; i < arguments.count; ++i) {
    if (same(arguments[i], "directed-adjusted")) {
      scope.adjusted_only = scope.adjusted_only || mode != Mode::to_nearest;
    } else if (same(arguments[i], "adjusted")) {
      scope.adjusted_only = true;
    } else if (same(arguments[i], "routine-only")) {
      scope.core32 = false;
    } else if (same(arguments[i], "to-nearest")) {
      if (mode != Mode::to_nearest) {
        report.skip(Line() << name_of(mode) << ": left to the shipped module's sweep (to-nearest)");
        return;
      }
    } else {
      report.fail(Line() << "no scope " << arguments[i] << ": directed-adjusted, adjusted, routine-only or to-nearest");
      return;
    }
  }

  const Rounding rounding(platform, mode);
  if (!rounding.in_effect(report))
    return;
  report.scope().classes = scope.adjusted_only ? Scope::Classes::adjusted : Scope::Classes::every;
  if (scope.adjusted_only)
    report.note(Line() << name_of(mode) << ": the adjusted class only");
  if (wide_long && !scope.core32)
    report.note("the routine alone, not the 32-bit core (routine-only)");
  std::uint64_t checked = 0;
  for (std::uint32_t block = first >> block_bits;; ++block) {
    if (!scope.adjusted_only || adjusted_block(block)) {
      sweep_block(report, platform, mode, scope, block);
      checked += 1u << block_bits;
    }
    if (block == last >> block_bits)
      break;
  }
  report.scope().words = checked;
  if (checked == 0) {
    report.skip(Line() << name_of(mode) << ": no word from " << Hex{first} << " to " << Hex{last}
                       << " is of the adjusted class");
    return;
  }
  report.note(Line() << name_of(mode) << ": words " << Hex{first} << " to " << Hex{last} << ", " << checked
                     << " checked");
}

// Whether the double arithmetic records flags in the status register: a
// double-precision addition that rounds, the routine's own operation, raises
// inexact and only that.  Where it is in software (beside a single-precision
// FPU) it raises nothing.
bool records_flags(Platform& platform) {
  volatile double one = 1.0;
  volatile double tiny = 0x1p-60;  // 8.67e-19
  platform.clear_flags();
  volatile double sum = one + tiny;  // computed before the flags are read
  (void)sum;
  const bool inexact_alone = platform.raised_flags(false) != 0 && platform.raised_flags(true) == 0;
  platform.clear_flags();
  return inexact_alone;
}

// The status check takes NaNs of both kinds: an operation on a signalling one
// raises invalid, on a quiet one nothing.
constexpr bool in_table(std::uint32_t w) {
  for (const table::Row& row : table::rows) {
    if (row.word == w)
      return true;
  }
  return false;
}
static_assert(in_table(0x7FA00000) && in_table(0x7FC00000), "the table lacks a signalling or a quiet NaN");

// Wherever there is a status register, every call of the table: nothing but
// inexact, only on the adjusted class and only when the narrowing rounds,
// where the double arithmetic records flags; nothing at all where it is in
// software, since nothing the routine does then reaches the register.  And
// flags raised before a call are raised after it.
void status_check(Report& report, Platform& platform, Arguments) {
  if (!platform.has_status_register()) {
    report.not_applicable("no status register: this platform records no exception flags");
    return;
  }
  const bool recorded = records_flags(platform);
  platform.raise_flags();
  const unsigned all = platform.raised_flags(false);
  long checked = 0;
  for (const table::Row& row : table::rows) {
    for (const auto& c : table::both_signs<long>(row)) {
      const Class klass = binary32::class_of<long>(c.word);
      platform.clear_flags();
      (void)call_word(c.word);
      if (const unsigned raised = platform.raised_flags(recorded && klass == Class::adjusted))
        report.fail(Line() << binary32::name_of(klass) << ": lroundf(" << Hex{c.word} << ") raised " << Hex{raised});
      platform.raise_flags();
      (void)call_word(c.word);
      if (const unsigned kept = platform.raised_flags(false); kept != all)
        report.fail(Line() << binary32::name_of(klass) << ": lroundf(" << Hex{c.word} << ") left flags " << Hex{kept}
                           << " of " << Hex{all});
      ++checked;
    }
  }
  platform.clear_flags();
  report.scope().classes = Scope::Classes::every;
  report.scope().words = static_cast<std::uint64_t>(checked);
  if (!recorded) {
    report.note(Line() << checked << " words checked; the double arithmetic records no flags: none allowed");
    return;
  }
  struct Case {
    std::uint32_t word;
    bool inexact;
  };
  constexpr Case narrowing[] = {
      {0x3F7FFFFF, true},   // 1 - 2^-24 + 0.5 needs 25 bits
      {0xBF7FFFFF, true},   // and -x
      {0x40200000, false},  // 2.5 + 0.5 = 3
      {0xC0200000, false},  // and -x
  };
  for (const Case& c : narrowing) {
    platform.clear_flags();
    (void)call_word(c.word);
    const bool inexact = platform.raised_flags(false) != 0 && platform.raised_flags(true) == 0;
    const bool none = platform.raised_flags(false) == 0;
    if (c.inexact ? !inexact : !none)
      report.fail(Line() << "lroundf(" << Hex{c.word} << ") raised " << Hex{platform.raised_flags(false)}
                         << (c.inexact ? ", expected inexact alone" : ", expected nothing"));
  }
  platform.clear_flags();
  report.note(Line() << checked << " words checked, and the narrowing's inexact");
}

// What a preempted call's handler does as a real one may: it calls the
// routine on another word, and writes over the stack below its own frame,
// where a value kept below the interrupted code's stack pointer would be.
namespace preemption {

constexpr std::uint32_t most = 1024;  // bytes of code the check follows; a board has little memory
std::uintptr_t start = 0;
std::uint32_t size = 0;
bool hit[most];
std::uint32_t inner_word = 0;
long inner_expected = 0;
volatile long inner_wrong = 0;
volatile long interruptions = 0;
constexpr std::uint32_t none = ~std::uint32_t{0};
volatile std::uint32_t at = none;  // where the call under way was last interrupted

void interrupted(std::uintptr_t pc) {
  if (pc - start >= size)
    return;
  hit[pc - start] = true;
  at = static_cast<std::uint32_t>(pc - start);
  interruptions = interruptions + 1;
  volatile unsigned char below[256];
  for (volatile unsigned char& byte : below)
    byte = 0xA5;
  // Floating-point arithmetic of its own, which raises inexact where there
  // is a status register: the interrupted call's flags must not show it.
  volatile float third = 1.0F;
  third = third / 3.0F;
  if (call_word(inner_word) != inner_expected)
    inner_wrong = inner_wrong + 1;
}

}  // namespace preemption

// Every call of the table, both signs, preempted, a round at a time: each
// gives the table's result and raises the flags it raises uninterrupted, and
// the handler's call gives its own.  The rounds go on until each offset
// wanted was hit, or the platform's phases or the bound run out.  The
// offsets at which the calls were interrupted are the result line's, for the
// test to hold to the routine's instructions.
void preempt_check(Report& report, Platform& platform, Arguments arguments) {
  namespace p = preemption;
  constexpr long most_rounds = 20000;
  std::uint32_t size = 0;
  if (arguments[0] == nullptr || !parse_word(arguments[0], size) || size == 0 || size > p::most) {
    report.fail(Line() << "preempt SIZE [WANTED]: the routine's bytes of code in hex, 0x1 to " << Hex{p::most}
                       << ", and the offsets to interrupt, as marks");
    return;
  }
  // The offsets wanted, as marks: a command line a board takes is short.
  static bool wanted[p::most];
  const char* marks = arguments[1] != nullptr ? arguments[1] : "";
  for (std::uint32_t k = 0; marks[k] != '\0'; ++k) {
    const char c = marks[k];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0 || 4 * k >= size) {
      report.fail(Line() << "preempt: WANTED " << marks << " marks no offset of the routine's " << Hex{size}
                         << " bytes at digit " << k);
      return;
    }
    for (std::uint32_t bit = 0; bit < 4; ++bit)
      wanted[4 * k + bit] = (digit >> bit & 1) != 0;
  }
  // On ARM a Thumb function's address has its state in bit 0, which no
  // program counter has; elsewhere the bit is the address's.
  p::start = reinterpret_cast<std::uintptr_t>(routine);
#if defined(__arm__)
  p::start &= ~std::uintptr_t{1};
#endif
  p::size = size;
  p::inner_word = 0x40200000;  // 2.5, away from zero
  p::inner_expected = 3;
  long calls = 0;
  long rounds = 0;
  const auto all_hit = [&] {
    for (std::uint32_t offset = 0; offset < size; ++offset) {
      if (wanted[offset] && !p::hit[offset])
        return false;
    }
    return true;
  };
  constexpr long cases = 2 * static_cast<long>(sizeof table::rows / sizeof *table::rows);
  const std::uint32_t phased = platform.phases();
  // The flags each call raises when nothing interrupts it, where there is a
  // status register: a preempted call must raise the same.
  const bool flags = platform.has_status_register();
  static unsigned raised[cases];
  for (long k = 0; k < cases; ++k) {
    platform.clear_flags();
    (void)call_word(table::both_signs<long>(table::rows[k / 2]).cases[k % 2].word);
    raised[k] = flags ? platform.raised_flags(false) : 0;
  }
  do {
    if (const char* why = platform.start_preempting(p::interrupted)) {
      report.skip(Line() << "nothing preempts a call here: " << why);
      return;
    }
    // Where the platform places its interruptions, every case at one phase
    // a round.  Where they come by the clock, every case in turn, then one
    // case as often, so that a case whose call is short has as much of the
    // time as one that calls the runtime, and a pad before each call, of
    // another length each time, so that interruptions due on a period do not
    // keep to the same places.
    const long alone = phased == 0 && rounds % 2 == 1 ? rounds / 2 % cases : -1;
    long i = 0;
    for (long k = 0; k < cases; ++k) {
      const long at_case = alone < 0 ? k : alone;
      const auto& c = table::both_signs<long>(table::rows[at_case / 2]).cases[at_case % 2];
      if (phased != 0) {
        platform.before_call(static_cast<std::uint32_t>(rounds));
      } else {
        for (long pad = (rounds * 13 + i) % 29; pad > 0; --pad)
          asm volatile("");
      }
      if (flags)
        platform.clear_flags();
      p::at = p::none;
      const long got = call_word(c.word);
      const std::uint32_t at = p::at;
      const unsigned now = flags ? platform.raised_flags(false) : 0;
      if (got != c.expected || now != raised[at_case]) {
        Line line;
        line << "lroundf(" << Hex{c.word} << ")";
        if (at != p::none)
          line << " interrupted at +" << Hex{at};
        if (got != c.expected)
          line << " gave " << got << ", not " << c.expected;
        if (now != raised[at_case])
          line << " raised " << Hex{now} << ", not " << Hex{raised[at_case]};
        report.fail(line);
      }
      ++i;
    }
    platform.stop_preempting();
    calls += i;
  } while (++rounds < (phased != 0 ? static_cast<long>(phased) : most_rounds) && !all_hit() && report.failures() == 0);
  if (p::inner_wrong != 0)
    report.fail(Line() << "the handler's lroundf(" << Hex{p::inner_word} << ") went wrong " << p::inner_wrong
                       << " times");
  static std::uint32_t offsets[p::most];
  unsigned count = 0;
  for (std::uint32_t offset = 0; offset < size; ++offset) {
    if (p::hit[offset])
      offsets[count++] = offset;
  }
  report.scope().classes = Scope::Classes::every;
  report.scope().words = static_cast<std::uint64_t>(calls);
  report.scope().interrupted = offsets;
  report.scope().interrupted_count = count;
  report.note(Line() << calls << " calls in " << rounds << " rounds, interrupted " << p::interruptions << " times, at "
                     << count << " offsets of the routine's " << size << " bytes");
}

constexpr Check listed[] = {
    {"table", table_check}, {"model", model_check},   {"modes", modes_check},
    {"sweep", sweep_check}, {"status", status_check}, {"preempt", preempt_check},
};

}  // namespace

const Suite suite{listed, sizeof listed / sizeof *listed};

}  // namespace checks
