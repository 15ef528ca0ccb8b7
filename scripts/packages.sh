# Sourced by the quick-start scripts: installs the Debian packages named, but
# only those that are missing, so a machine that has them all does nothing.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

HOST_PACKAGES=(g++ cmake make pkg-config libgtest-dev libmpfr-dev)
# What the whole suite adds: the build matrix's second compiler, man to check
# the manual page, and the tools that check the sources' habits.
CHECK_PACKAGES=(clang man-db clang-format clang-tidy)
# The ARM soft-float target: the cross toolchain (with its gprof), user-mode
# emulation, and GoogleTest's sources to build for the target.
ARM_PACKAGES=(g++-arm-linux-gnueabi binutils-arm-linux-gnueabi qemu-user googletest)
# The ARM hard-float target: its own cross toolchain, the same emulator.
ARM_HF_PACKAGES=(g++-arm-linux-gnueabihf binutils-arm-linux-gnueabihf)

jobs() { nproc 2>/dev/null || echo 2; }
