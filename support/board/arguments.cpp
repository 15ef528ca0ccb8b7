// SPDX-License-Identifier: MIT
#include "arguments.h"

#include "semihosting.h"

namespace board {
namespace {

char command_line[256];
char* argv[8];

}  // namespace

Arguments arguments() {
  // Holding back the last byte leaves it zero, which ends the scans below.
  if (!semihosting::get_cmdline(command_line, sizeof command_line - 1))
    return {0, argv};
  int argc = 0;
  for (char* p = command_line; *p != '\0' && argc < 8;) {
    // Overwriting spaces terminates the previous argument in place, so argv points into
    // command_line.
    while (*p == ' ')
      *p++ = '\0';
    if (*p == '\0')
      break;
    argv[argc++] = p;
    while (*p != ' ' && *p != '\0')
      ++p;
  }
  return {argc, argv};
}

}  // namespace board
