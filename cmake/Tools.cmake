# SPDX-License-Identifier: MIT
# One rule for a test whose need is not met: a tool the suite can do without,
# or a fact of the target that only the user can declare.  The test is still
# listed, and reports itself skipped, naming what would bring it; when the
# tests run with CI set in the environment, it fails instead, so CI cannot
# pass on less than the whole suite.

# lroundf_find_tool(<var> <program> <package>): find_program, and the package
# that brings the program, as <var>_PACKAGE.
function(lroundf_find_tool var program package)
  find_program(${var} ${program} NO_CACHE)
  set(${var} ${${var}} PARENT_SCOPE)
  set(${var}_PACKAGE ${package} PARENT_SCOPE)
endfunction()

# lroundf_unmet_test(<test> <what is missing> [LABELS ...]): the test that
# stands for those the missing need would have run.
function(lroundf_unmet_test test missing)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LABELS")
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} "-DMISSING=${missing}" -P ${PROJECT_SOURCE_DIR}/cmake/unmet.cmake)
  set_tests_properties(${test} PROPERTIES LABELS "${arg_LABELS}" SKIP_REGULAR_EXPRESSION "SKIPPED: " TIMEOUT 30)
endfunction()

# lroundf_missing_tool(<test> <program> <package> [LABELS ...])
function(lroundf_missing_tool test program package)
  lroundf_unmet_test(${test} "${program} not found; the Debian package ${package} brings it" ${ARGN})
endfunction()
