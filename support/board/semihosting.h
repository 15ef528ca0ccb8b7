// SPDX-License-Identifier: MIT
// The operations a program on the board asks the debugger, here qemu, for:
// the runtime's only way to its arguments, its output and its exit status.
#ifndef LROUNDF_SUPPORT_SEMIHOSTING_H
#define LROUNDF_SUPPORT_SEMIHOSTING_H

namespace semihosting {

void write0(const char* text);
// False when the debugger has no command line to give.
bool get_cmdline(char* buffer, int size);
// Returns only where the debugger ignores it.
void exit_extended(int status);

}  // namespace semihosting

#endif
