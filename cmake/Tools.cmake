# SPDX-License-Identifier: MIT
# The tools the suite can do without: a test whose tool is missing is still
# listed, and reports itself skipped, naming what would bring it
# (lroundf_missing_tool, cmake/Testing.cmake).

# lroundf_find_tool(<var> <program> <package>): find_program, and the package
# that brings the program, as <var>_PACKAGE.
function(lroundf_find_tool var program package)
  if(var MATCHES "^LROUNDF_" AND NOT var IN_LIST lroundf_settings)
    message(FATAL_ERROR "lroundf_find_tool(${var}): a tool a user may name is a setting: declare it in "
                        "cmake/Settings.cmake")
  endif()
  find_program(${var} ${program} NO_CACHE)
  set(${var} ${${var}} PARENT_SCOPE)
  set(${var}_PACKAGE ${package} PARENT_SCOPE)
endfunction()
