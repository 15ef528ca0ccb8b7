/* SPDX-License-Identifier: MIT */
#ifndef SEMIHOSTING_H
#define SEMIHOSTING_H

/* text must end in a null byte, as no length is passed. */
void semihosting_write(const char* text);
__attribute__((noreturn)) void semihosting_exit(int status);

#endif
