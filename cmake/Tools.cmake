# SPDX-License-Identifier: MIT
# One rule for a tool the suite can do without.  Where it is missing, each test
# that needs it is still listed, and reports itself skipped with the tool and
# the Debian package that brings it; when the tests run with CI set in the
# environment, that test fails instead, so CI cannot pass on less than the
# whole suite.

# lroundf_find_tool(<var> <program> <package>): find_program, and the package
# that brings the program, as <var>_PACKAGE.
function(lroundf_find_tool var program package)
  find_program(${var} ${program} NO_CACHE)
  set(${var} ${${var}} PARENT_SCOPE)
  set(${var}_PACKAGE ${package} PARENT_SCOPE)
endfunction()

# lroundf_missing_tool(<test> <program> <package> [LABELS ...]): the test that
# stands for those the missing program would have run.
function(lroundf_missing_tool test program package)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "LABELS")
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -DTOOL=${program} -DPACKAGE=${package}
                                -P ${PROJECT_SOURCE_DIR}/cmake/missing_tool.cmake)
  set_tests_properties(${test} PROPERTIES LABELS "${arg_LABELS}" SKIP_REGULAR_EXPRESSION "SKIPPED: ")
endfunction()
