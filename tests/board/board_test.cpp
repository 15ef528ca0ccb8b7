// SPDX-License-Identifier: MIT
// The shipped object's tests on a bare-metal board, one per run, named by the
// first argument; each prints one result line and exits with its status:
//   table              the quick table, both signs of each row
//   model              the exact model against the table's hand-read results
//   sweep FIRST LAST   every word from FIRST to LAST against the exact model
//   modes, status, profiler: skipped, with the reason
#include <cstdint>

#include "binary32.h"
#include "board.h"
#include "linkage.h"
#include "lroundf.h"
#include "reference.h"
#include "table.h"

namespace {

using board::Hex;
using board::Line;

// Through a pointer the compiler cannot see through, so that no call is
// folded as the builtin of the same name.
long (*volatile routine)(float) noexcept = &lroundf;

constexpr int report_at_most = 10;

struct Failures {
  long count = 0;
  void report(const char* what, std::uint32_t w, long got, long want) {
    if (++count <= report_at_most)
      (Line() << what << ": lroundf(" << Hex{w} << ") = " << got << ", expected " << want).end();
  }
};

int verdict(const char* test, const Failures& f, long checked) {
  if (f.count != 0) {
    (Line() << test << ": FAILED, " << f.count << " of " << checked << " wrong").end();
    return 1;
  }
  (Line() << test << ": passed, " << checked << " checked").end();
  return 0;
}

int table_test() {
  Failures f;
  long checked = 0;
  for (const table::Row& row : table::rows) {
    for (const auto& c : table::both_signs<long>(row)) {
      const long got = routine(binary32::float_of(c.word));
      if (got != c.expected)
        f.report(binary32::name_of(binary32::class_of<long>(c.word)), c.word, got, c.expected);
      ++checked;
    }
  }
  return verdict("table", f, checked);
}

int model_test() {
  Failures f;
  long checked = 0;
  for (const table::Row& row : table::rows) {
    if (reference::rounded<std::int32_t>(row.word) != row.r32)
      f.report("model, 32 bits", row.word, reference::rounded<std::int32_t>(row.word), static_cast<long>(row.r32));
    if (reference::rounded<std::int64_t>(row.word) != row.r64)
      f.report("model, 64 bits", row.word, static_cast<long>(reference::rounded<std::int64_t>(row.word)),
               static_cast<long>(row.r64));
    checked += 2;
  }
  return verdict("model", f, checked);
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

// Whole blocks of the model's size: FIRST and LAST are a block's first and
// last words.
int sweep_test(const char* first_text, const char* last_text) {
  constexpr int bits = reference::Block<long>::bits;
  constexpr std::uint32_t low_bits = (1u << bits) - 1;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  if (!parse_word(first_text, first) || !parse_word(last_text, last) || (first & low_bits) != 0 ||
      (last & low_bits) != low_bits || last < first) {
    (Line() << "sweep: FAILED, give the first and last words of whole blocks, as 0x00000000 0x0fffffff").end();
    return 2;
  }
  Failures f;
  long checked = 0;
  long (*const call)(float) noexcept = routine;
  for (std::uint32_t block = first >> bits;; ++block) {
    const reference::Block<long> expected(block);
    for (std::uint32_t low = 0; low < 1u << bits; ++low) {
      const std::uint32_t w = block << bits | low;
      const long got = call(binary32::float_of(w));
      const long want = expected(w);
      if (got != want)
        f.report("sweep", w, got, want);
    }
    checked += 1L << bits;
    if (block == last >> bits)
      break;
  }
  (Line() << "words " << Hex{first} << " to " << Hex{last}).end();
  return verdict("sweep", f, checked);
}

int skipped(const char* test, const char* why) {
  (Line() << test << ": SKIPPED: " << why).end();
  return 0;
}

}  // namespace

int board_main(int argc, char** argv) {
  const auto is = [&](const char* test) { return board::asked_for(argc, argv, test); };
  if (is("linkage"))
    return linkage::answer(routine);
  if (is("table"))
    return table_test();
  if (is("model"))
    return model_test();
  if (is("sweep"))
    return sweep_test(argc > 2 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);
  if (is("modes"))
    return skipped("modes", "the soft-float runtime has round to nearest alone");
  if (is("status"))
    return skipped("status", "the soft-float runtime records no exception flags");
  if (is("profiler"))
    return skipped("profiler", "no profiling C library for bare metal; the call sequence test checks the hook");
  (Line() << "no test " << (argc > 1 ? argv[1] : "named")).end();
  return 2;
}
