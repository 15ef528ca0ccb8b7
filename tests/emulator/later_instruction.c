// SPDX-License-Identifier: MIT
// With an argument, one instruction of a later architecture than the CPU
// the build's programs run on has (LATER, its ARM encoding), which must end
// the program with SIGILL there; without one, the same program to its end.
#define TEXT(x) #x
#define ENCODING(x) TEXT(x)

int main(int argc, char** argv) {
  (void)argv;
  if (argc > 1) {
    __asm__ volatile(".inst " ENCODING(LATER)::: "r0", "memory");
  }
  return 0;
}
