# SPDX-License-Identifier: MIT
# What this target's tests expect of its module: tests/targets/<toolchain
# file's name>.cmake, or host.cmake.  Each names the runtime routines the
# module calls (runtime_calls) or the instructions it does its arithmetic with
# (float_instructions), the profiler's entry hook (profile_hook), and where
# the target has them the tests' own hooks, the cross gprof and clang's flags.
# Its paths are relative to support/, where the hooks and the board's linker
# scripts are; support/ and the tests both read these.
set(target host)
if(CMAKE_TOOLCHAIN_FILE)
  get_filename_component(target ${CMAKE_TOOLCHAIN_FILE} NAME_WE)
endif()
include(${PROJECT_SOURCE_DIR}/tests/targets/${target}.cmake)
