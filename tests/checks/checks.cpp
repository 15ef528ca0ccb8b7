// SPDX-License-Identifier: MIT
#include "checks/checks.h"

#include "lroundf.h"

namespace checks {

// Holds the pointer through which the checks call the routine, looks up modes and checks by name,
// and writes the result line. The lookups compare text with same(), and result() takes its fields
// from the report's scope, or from a default one when there is no report.
long (*volatile routine)(float) noexcept = &lroundf;

namespace {

constexpr const char* mode_names[] = {"to_nearest", "upward", "downward", "toward_zero"};
// This proves the count alone; the order must follow Mode too, since name_of() indexes by its
// value.
static_assert(sizeof mode_names / sizeof *mode_names == sizeof modes / sizeof *modes);

constexpr const char* verdict_names[] = {"passed", "failed", "skipped"};

}  // namespace

const char* name_of(Mode mode) { return mode_names[static_cast<int>(mode)]; }

bool mode_named(const char* name, Mode& mode) {
  for (Mode m : modes) {
    // same() reads through both pointers, so null is ruled out first; a null or unknown name
    // leaves mode untouched.
    if (name != nullptr && same(name, name_of(m))) {
      mode = m;
      return true;
    }
  }
  return false;
}

const Check* Suite::find(const char* name) const {
  for (int i = 0; i < count; ++i) {
    if (same(checks[i].name, name))
      return &checks[i];
  }
  return nullptr;
}

bool same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  // Equal only when both strings end together: "up" against "upward" stops at the terminator
  // against 'w', giving false.
  return *a == *b;
}

void result(text::Json::Put put, Verdict verdict, const char* reason, const Report* report) {
  const Scope none;
  // The default scope gives null mode, range and classes, and 0 words.
  const Scope& scope = report != nullptr ? report->scope() : none;
  text::Json json(put);
  json.string("verdict", verdict_names[static_cast<int>(verdict)]).string("reason", reason);
  json.string("mode", scope.has_mode ? name_of(scope.mode) : nullptr);
  if (scope.has_range)
    json.hex("first", Hex{scope.first}).hex("last", Hex{scope.last});
  else
    json.null("first").null("last");
  switch (scope.classes) {
    case Scope::Classes::unset: json.null("classes"); break;
    case Scope::Classes::every: json.string("classes", "every"); break;
    case Scope::Classes::adjusted: json.string("classes", "adjusted"); break;
  }
  json.number("words", scope.words);
  if (scope.interrupted != nullptr)
    json.numbers("interrupted", scope.interrupted, scope.interrupted_count);
  json.boolean("applies", report == nullptr || report->applies());
  json.string("notes", report != nullptr ? report->notes() : nullptr);
  json.end();
}

}  // namespace checks
