# SPDX-License-Identifier: MIT
# The test of a missing tool: skipped, or failed when CI is set (cmake/Tools.cmake).
if("$ENV{CI}" STREQUAL "")
  message("SKIPPED: ${TOOL} not found; the Debian package ${PACKAGE} brings it")
else()
  message(FATAL_ERROR "${TOOL} not found (the Debian package ${PACKAGE} brings it), and CI runs the whole suite")
endif()
