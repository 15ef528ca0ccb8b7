// SPDX-License-Identifier: MIT
// The checks of the routine, written once with their one runner (runner.h),
// which a program where there is an operating system (hosted_main.cpp) and a
// board's (tests/board/main.cpp) each start.  They are freestanding: no C
// library, no exceptions, no RTTI, no threads, no heap.  A check says what it
// finds through a Report, and asks the Platform the program is built for
// (platforms/) for what only the platform can do.  The runner's last line is
// the check's result, one JSON object (result()).
#ifndef LROUNDF_TESTS_CHECKS_H
#define LROUNDF_TESTS_CHECKS_H

#include <cstdint>

#include "binary32.h"
#include "line.h"

namespace checks {

using text::Hex;
using text::Line;

// Every call goes through this pointer: a direct call with a constant
// argument may be folded by the compiler as the builtin of the same name.
extern long (*volatile routine)(float) noexcept;

inline long call_word(std::uint32_t w) { return routine(binary32::float_of(w)); }

enum class Mode { to_nearest, upward, downward, toward_zero };
inline constexpr Mode modes[] = {Mode::to_nearest, Mode::upward, Mode::downward, Mode::toward_zero};
const char* name_of(Mode mode);  // as the tests are named: "to_nearest", "upward", ...
bool mode_named(const char* name, Mode& mode);

// What a check covered, for its result line; what does not apply to it stays
// unset, and is null there.
struct Scope {
  enum class Classes { unset, every, adjusted };

  void set_mode(Mode m) {
    has_mode = true;
    mode = m;
  }
  void set_range(std::uint32_t from, std::uint32_t to) {
    has_range = true;
    first = from;
    last = to;
  }

  bool has_mode = false;
  Mode mode = Mode::to_nearest;
  bool has_range = false;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  Classes classes = Classes::unset;
  std::uint64_t words = 0;  // the full sweep's 2^32 included
  // The offsets into the routine's code at which its calls were interrupted
  // (preempt), in order; the result line has them only where there are.
  const std::uint32_t* interrupted = nullptr;
  unsigned interrupted_count = 0;
};

class Report {
 public:
  static constexpr long shown_at_most = 20;

  // A wrong result: every one is counted, the first few are shown.
  void fail(const char* text) {
    if (++failures_ <= shown_at_most)
      show(Kind::failure, text);
  }
  void fail(const Line& line) { fail(line.text()); }
  // What the check did, for the log; the result line has them too, joined.
  void note(const char* text) {
    notes_ << (*notes_.text() != '\0' ? "; " : "") << text;
    show(Kind::note, text);
  }
  void note(const Line& line) { note(line.text()); }
  // A line for the log alone, which the result line leaves out.
  void detail(const Line& line) { show(Kind::note, line.text()); }
  // Why the check cannot run here; it returns at once.
  void skip(const char* why) { skipped_ = Line() << why; }
  void skip(const Line& why) { skipped_ = why; }
  // A skip because the platform cannot do what the check shows at all, which
  // the result line says in a field of its own; it returns at once.
  void not_applicable(const char* why) { not_applicable(Line() << why); }
  void not_applicable(const Line& why) {
    skip(why);
    applies_ = false;
  }

  long failures() const { return failures_; }
  const char* skipped() const { return *skipped_.text() != '\0' ? skipped_.text() : nullptr; }
  bool applies() const { return applies_; }
  // Joined with "; ", cut off where a Line is.
  const char* notes() const { return *notes_.text() != '\0' ? notes_.text() : nullptr; }
  Scope& scope() { return scope_; }
  const Scope& scope() const { return scope_; }

 protected:
  enum class Kind { failure, note };
  ~Report() = default;

 private:
  virtual void show(Kind kind, const char* text) = 0;

  long failures_ = 0;
  bool applies_ = true;
  Line skipped_;
  Line notes_;
  Scope scope_;
};

class Platform {
 public:
  // Asks for the rounding mode in the calling thread: nullptr, or why it
  // cannot be had here.  Whether the arithmetic then honours it is the
  // check's to find out.
  virtual const char* set_rounding(Mode mode) = 0;
  // Whether there is a status register at all.  Whether the arithmetic the
  // routine uses records its flags there is the check's to find out.
  virtual bool has_status_register() = 0;
  // The status flags, where there is a register: cleared, and those raised
  // since, in the platform's own bits, with inexact left out when it is
  // allowed.
  virtual void clear_flags() = 0;
  virtual unsigned raised_flags(bool inexact_allowed) = 0;
  // Raises every flag it records.
  virtual void raise_flags() = 0;
  // Preempts what runs from start_preempting() to stop_preempting(), as often
  // as the platform can, down to after each instruction, calling
  // `interrupted` from each interruption, in the handler's own context, with
  // the program counter the interrupted code resumes at: nullptr, or why it
  // cannot here.
  using Interrupted = void (*)(std::uintptr_t pc);
  virtual const char* start_preempting(Interrupted interrupted) = 0;
  virtual void stop_preempting() = 0;
  // Where the platform places an interruption by construction: the phases
  // it steps through, one a round, each set up just before a call
  // (before_call); 0 where interruptions come by the clock or after every
  // instruction.
  virtual std::uint32_t phases() { return 0; }
  virtual void before_call(std::uint32_t phase) { (void)phase; }

 protected:
  ~Platform() = default;
};

// What follows a check's name on the program's command line.
struct Arguments {
  int count;
  char** values;
  const char* operator[](int i) const { return i < count ? values[i] : nullptr; }
};

struct Check {
  const char* name;
  void (*run)(Report& report, Platform& platform, Arguments arguments);
};

// The checks a program holds.  Each program links one suite: words.cpp's,
// which call the routine alone, or calls.cpp's, which record what it calls.
struct Suite {
  const Check* checks;
  int count;
  const Check* find(const char* name) const;
};
extern const Suite suite;

bool same(const char* a, const char* b);

enum class Verdict { passed, failed, skipped };

// The result line, a program's last: {"verdict": ..., "reason": ...,
// "mode", "first", "last", "classes", "words", "applies", "notes"}, the
// reason why it was skipped or what failed; applies is false only when the
// check said it does not apply on this platform.  Without a report, as for
// GoogleTest's own tests, nothing is in scope.
void result(text::Json::Put put, Verdict verdict, const char* reason, const Report* report);

}  // namespace checks

#endif
