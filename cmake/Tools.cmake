# SPDX-License-Identifier: MIT
include(${CMAKE_CURRENT_LIST_DIR}/Table.cmake)
# The tools the suite can do without: a test whose tool is missing is still
# listed, and reports itself skipped, naming what would bring it
# (lroundf_test's TOOLS, cmake/Testing.cmake).

# lroundf_find_tool(<var> <program> <package>): find_program, and what a test
# that needs it says when it is not found (lroundf_test's TOOLS).
function(lroundf_find_tool var program package)
  if(var MATCHES "^LROUNDF_" AND NOT var IN_LIST lroundf_settings)
    message(FATAL_ERROR "lroundf_find_tool(${var}): a tool a user may name is a setting: declare it in "
                        "cmake/Settings.cmake")
  endif()
  find_program(${var} ${program} NO_CACHE)
  set(${var} ${${var}} PARENT_SCOPE)
  set_property(GLOBAL PROPERTY LROUNDF_TOOL_${var} "${program} not found; the Debian package ${package} brings it")
endfunction()

# Python 3, which runs every test's entry and the record, verify, the counter
# and the install's check of the record: found once, here, or the one
# LROUNDF_PYTHON names.  lroundf_python is it, or python3 from the PATH where
# none was found (the tests require it: cmake/Testing.cmake).
if(LROUNDF_PYTHON)
  set(Python3_EXECUTABLE ${LROUNDF_PYTHON})
endif()
find_package(Python3 3.7 COMPONENTS Interpreter)
set(lroundf_python python3)
if(Python3_Interpreter_FOUND)
  set(lroundf_python ${Python3_EXECUTABLE})
endif()

# Google Benchmark, which the host's benchmarks are built with (bench/).
if(NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark QUIET)
  set_property(GLOBAL PROPERTY LROUNDF_TOOL_benchmark_FOUND
               "Google Benchmark not found; the Debian package libbenchmark-dev brings it")
endif()
