// SPDX-License-Identifier: MIT
// The one runner of the checks, on every platform: argv[1] names one of the
// program's checks (checks.h), further arguments are the check's own.  It
// prints the check's lines, then "<check>: passed", "FAILED" or "SKIPPED: "
// and why, and last the result line (result()), all through out, and returns
// the exit status: 0 passed or skipped, 1 failed, 2 no such check.
#ifndef LROUNDF_TESTS_CHECKS_RUNNER_H
#define LROUNDF_TESTS_CHECKS_RUNNER_H

#include "checks/checks.h"

namespace checks {

// Writes text as it is; the runner ends its lines itself.
using Output = text::Json::Put;

int run_check(int argc, char** argv, Platform& platform, Output out);

// The platform the program is built for, one of platforms/: the C library's
// floating-point environment where there is an operating system, FPSCR on a
// board with an FPU, soft float on a board without.
Platform& platform();

}  // namespace checks

#endif
