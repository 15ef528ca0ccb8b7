# SPDX-License-Identifier: MIT
# Sourced by the quick-start scripts: installs the Debian packages named, but
# only those that are missing, so a machine that has them all does nothing.
# Returns non-zero when they could not be installed.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# The suite's optional tools: the second compiler and clang's linker for bare
# metal, man to check the manual page, the lint tools, Google Benchmark,
# Ninja, the other generator the reproducible test builds the module with,
# and Chromium with the DejaVu fonts, which render the report.  A missing one
# shows as skipped tests (failed ones under CI).  Each target's own packages
# are written beside its preset, in CMakePresets.json: Python, which runs
# every test and writes the proof record, among them.
TOOL_PACKAGES=(clang lld man-db clang-format clang-tidy libbenchmark-dev ninja-build chromium fonts-dejavu-core)

# The presets, one per line: name, whether profiled, packages (scripts/presets.cmake).
# cmake reads them, so it comes first.
presets() {
  ensure_packages cmake >&2
  cmake -P scripts/presets.cmake
}

# The packages of the presets named.
packages_of() {
  local name profile packages
  presets | while read -r name profile packages; do
    for want in "$@"; do
      [ "$want" = "$name" ] && echo "$packages"
    done
  done | tr ' ' '\n' | sort -u
}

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
