# SPDX-License-Identifier: MIT
# Every setting of the project, each with its documentation (cmake -LH lists
# them): the options, what the compiler cannot tell of the target, the
# sweep's scope, the budgets, and the tools the tests run, each of which a
# user may name where it is not on the PATH.  Nothing else the build sets
# bears the LROUNDF_ prefix as a setting would; configure stops on a name
# with the prefix that is none of these, which would otherwise change
# nothing, silently.

option(LROUNDF_PROFILE "Build the module with call-graph profiling instrumentation (-pg)" OFF)
option(LROUNDF_TESTS "Build the tests" ${PROJECT_IS_TOP_LEVEL})
option(LROUNDF_INSTALL "Install the header, the library, the module, the manual page and the packages"
       ${PROJECT_IS_TOP_LEVEL})
option(LROUNDF_MATRIX "Test the module as each host compiler builds it at each level" ON)
option(LROUNDF_LINT "Lint the C++ sources with clang-tidy as they compile, and check their format" OFF)
option(LROUNDF_WERROR "Treat warnings as errors" OFF)
set(LROUNDF_BUDGETS ${PROJECT_SOURCE_DIR}/bench/budgets CACHE FILEPATH
    "The most a call may execute on each profiled target, bench/budgets' lines, held by count_within_budgets")
set(LROUNDF_TARGET "" CACHE STRING "What the compiler cannot tell of the target, as KEY=VALUE items (BOARD=<machine>)")
set(LROUNDF_CORE_FLAGS "" CACHE STRING
    "The core's flags, for every language, which the project's toolchain files read (cmake/arm-none-eabi.cmake)")
# What the sweep proves of an object, the same for every object a build
# makes: every word in round to nearest and, in each directed mode that takes
# effect, the adjusted class, the one class whose code a rounding mode can
# reach (docs/testing.md).  The settings are for a build that wants less.
set(LROUNDF_SWEEP_SCOPE directed-adjusted CACHE STRING
    "The shipped module's sweep: scope words of tests/checks/words.cpp, comma-separated")
set(LROUNDF_VARIANT_SWEEP_SCOPE directed-adjusted CACHE STRING
    "The sweep of every other object the build makes (the second compiler's, the matrix's)")

# The tools the tests run that are looked up by a name of their own; each is
# found on the PATH (lroundf_find_tool) unless the setting names it.
set(lroundf_tool_settings
  "LROUNDF_MAN|man, which renders the manual page"
  "LROUNDF_PYTHON|python3, which runs the tests' entries, the record, verify and the counter"
  "LROUNDF_CLANG_TIDY|clang-tidy, for LROUNDF_LINT"
  "LROUNDF_CLANG_FORMAT|clang-format, for LROUNDF_LINT"
  "LROUNDF_GXX|g++, for the host's build matrix"
  "LROUNDF_CLANGXX|clang++, for the host's build matrix"
  "LROUNDF_EABI_GXX|arm-none-eabi-g++, for the toolchain files of a user's own (foreign/)"
  "LROUNDF_LINUX_GXX|arm-linux-gnueabi-g++, for foreign/"
  "LROUNDF_LINUX_HF_GXX|arm-linux-gnueabihf-g++, for foreign/"
  "LROUNDF_QEMU_ARM|qemu-arm, for foreign/"
  "LROUNDF_QEMU_SYSTEM_ARM|qemu-system-arm, for foreign/"
  "LROUNDF_CLANG|clang, for foreign/"
  "LROUNDF_LLD|ld.lld, for foreign/"
  "LROUNDF_NINJA|ninja, for foreign/")

# The settings' names, which lroundf_find_tool and the check below read.
set(lroundf_settings LROUNDF_PROFILE LROUNDF_TESTS LROUNDF_INSTALL LROUNDF_MATRIX LROUNDF_LINT LROUNDF_WERROR
                     LROUNDF_BUDGETS LROUNDF_TARGET LROUNDF_CORE_FLAGS LROUNDF_SWEEP_SCOPE
                     LROUNDF_VARIANT_SWEEP_SCOPE)
foreach(tool IN LISTS lroundf_tool_settings)
  string(REGEX MATCH "^[^|]*" name "${tool}")
  list(APPEND lroundf_settings ${name})
endforeach()

# Inside a parent's build the prefix may be the parent's own too (a firmware
# project's LROUNDF_SOURCE, say), whose names are not ours to judge.
function(lroundf_check_names)
  if(NOT PROJECT_IS_TOP_LEVEL)
    return()
  endif()
  get_cmake_property(names VARIABLES)
  list(FILTER names INCLUDE REGEX "^LROUNDF_")
  foreach(name IN LISTS names)
    if(NOT name IN_LIST lroundf_settings)
      list(JOIN lroundf_settings ", " known)
      message(FATAL_ERROR "${name} is not a setting of this project (they are: ${known}; cmake/Settings.cmake)")
    endif()
  endforeach()
endfunction()
lroundf_check_names()
