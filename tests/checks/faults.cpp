// SPDX-License-Identifier: MIT
// The sweep against routines wrong on purpose, in blocks of both kinds the
// sweep tells apart (one result throughout, and the model's word by word): it
// must name each word a routine gets wrong, and fail a block whose wrong
// result does not come again when the block is run a second time.  Its last
// line is its own result line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "checks/runner.h"
#include "reference.h"

namespace {

std::uint32_t wrong_word = 0;
bool wrong_once = false;

// The model's result, one off at wrong_word: always, or at its first call
// alone.
long faulty(float x) noexcept {
  const std::uint32_t w = binary32::word_of(x);
  const long right = reference::rounded<long>(w);
  if (w != wrong_word)
    return right;
  if (wrong_once)
    wrong_word = 0;
  return right + 1;
}

std::string written;
void keep(const char* text) { written += text; }
void put(const char* text) { std::fputs(text, stdout); }

std::string hex(std::uint32_t w) { return (text::Line() << text::Hex{w}).text(); }

// What the sweep says of the word.
std::string named(std::uint32_t w) {
  const long right = reference::rounded<long>(w);
  return (text::Line() << "to_nearest: lroundf(" << text::Hex{w} << ") = " << right + 1 << ", expected " << right)
      .text();
}

struct Case {
  const char* what;
  std::uint32_t word;
  bool once;
  std::uint32_t first;
  std::uint32_t last;
};

constexpr Case cases[] = {
    {"one word wrong, in a block of one result", 0x30004321, false, 0x30000000, 0x3000ffff},
    {"one word wrong, in a block of the model's", 0x4a001235, false, 0x4a000000, 0x4a00ffff},
    {"one word wrong, in the last block of a range", 0x3000ffff, false, 0x2fff0000, 0x3000ffff},
    {"one word wrong the first time alone", 0x4a001235, true, 0x4a000000, 0x4a00ffff},
};

}  // namespace

int main() {
  checks::routine = faulty;
  int failed = 0;
  for (const Case& c : cases) {
    wrong_word = c.word;
    wrong_once = c.once;
    const std::string said = c.once ? "to_nearest: words " + hex(c.first) + " to " + hex(c.last) +
                                          " differed from the model once and not again"
                                    : named(c.word);
    std::vector<std::string> command{"faults", "sweep", "to_nearest", hex(c.first), hex(c.last)};
    std::vector<char*> argv;
    argv.reserve(command.size());
    for (std::string& argument : command)
      argv.push_back(argument.data());
    written.clear();
    const int status = checks::run_check(static_cast<int>(argv.size()), argv.data(), checks::platform(), keep);
    const bool found = written.find(said + "\n") != std::string::npos;
    const bool one = written.find("FAILED, 1 wrong\n") != std::string::npos;
    if (status != 1 || !found || !one) {
      ++failed;
      std::printf("%s: expected status 1 and \"%s\", one wrong; got status %d:\n%s", c.what, said.c_str(), status,
                  written.c_str());
    } else {
      std::printf("%s: found\n", c.what);
    }
  }
  if (failed != 0)
    checks::result(put, checks::Verdict::failed, "a wrong result the sweep did not name", nullptr);
  else
    checks::result(put, checks::Verdict::passed, nullptr, nullptr);
  return failed != 0 ? 1 : 0;
}
