# SPDX-License-Identifier: MIT
# The test of an unmet need: skipped, or failed when CI is set (cmake/Tools.cmake).
if("$ENV{CI}" STREQUAL "")
  message("SKIPPED: ${MISSING}")
else()
  message(FATAL_ERROR "${MISSING}, and CI runs the whole suite")
endif()
