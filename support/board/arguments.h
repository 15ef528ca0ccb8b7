// SPDX-License-Identifier: MIT
// The program's command line, as the start-up hands it to board_main.
#ifndef LROUNDF_SUPPORT_ARGUMENTS_H
#define LROUNDF_SUPPORT_ARGUMENTS_H

namespace board {

struct Arguments {
  int argc;
  char** argv;
};

// The command line split at spaces: the program's name, then its arguments,
// in storage of the runtime's own.  None when the debugger gives none.
Arguments arguments();

}  // namespace board

#endif
