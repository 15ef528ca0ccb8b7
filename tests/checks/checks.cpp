// SPDX-License-Identifier: MIT
#include "checks/checks.h"

#include "lroundf.h"

namespace checks {

long (*volatile routine)(float) noexcept = &lroundf;

namespace {

constexpr const char* mode_names[] = {"to_nearest", "upward", "downward", "toward_zero"};
static_assert(sizeof mode_names / sizeof *mode_names == sizeof modes / sizeof *modes);

}  // namespace

const char* name_of(Mode mode) { return mode_names[static_cast<int>(mode)]; }

bool mode_named(const char* name, Mode& mode) {
  for (Mode m : modes) {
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
  return *a == *b;
}

}  // namespace checks
