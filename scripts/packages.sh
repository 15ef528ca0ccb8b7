# SPDX-License-Identifier: MIT
# Sourced by the quick-start scripts: installs the Debian packages named, but
# only those that are missing, so a machine that has them all does nothing.
# Returns non-zero when they could not be installed.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The host build and its tests.
HOST_PACKAGES=(g++ cmake make pkg-config libgtest-dev libmpfr-dev)
# The suite's optional tools: the build matrix's second compiler, man to check
# the manual page, the lint tools, Google Benchmark and Python for the
# instruction counter.  A missing one shows as skipped tests (failed ones under
# CI).
TOOL_PACKAGES=(clang man-db clang-format clang-tidy libbenchmark-dev python3)
# The ARM soft-float target: the cross toolchain (with its gprof), user-mode
# emulation, and GoogleTest's sources to build for the target.
ARM_PACKAGES=(g++-arm-linux-gnueabi binutils-arm-linux-gnueabi qemu-user googletest)
# The ARM hard-float target: its own cross toolchain, the same emulator.
ARM_HF_PACKAGES=(g++-arm-linux-gnueabihf binutils-arm-linux-gnueabihf)
# The bare-metal Cortex-M targets: the cross toolchain with the C++ library's
# headers (the module needs only the freestanding ones), and system emulation
# of the boards.
CORTEX_M_PACKAGES=(gcc-arm-none-eabi binutils-arm-none-eabi libstdc++-arm-none-eabi-dev qemu-system-arm)

jobs() { nproc 2>/dev/null || echo 2; }

# The tool rule of the suite's tests, for what a script runs: outside CI a
# missing tool is reported as skipped, under CI it is a failure.
skipped_or_failed() {
  if [ -n "${CI:-}" ]; then
    echo "FAILED: $*, and CI runs the whole suite" >&2
    exit 1
  fi
  echo "SKIPPED: $*"
}
