// SPDX-License-Identifier: MIT
// The runner where there is an operating system: its output is stdout, a
// line at a time, so that what a check printed is there when it is ended.
#include <cstdio>

#include "checks/runner.h"

namespace {

void put(const char* text) { std::fputs(text, stdout); }

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  return checks::run_check(argc, argv, checks::platform(), put);
}
