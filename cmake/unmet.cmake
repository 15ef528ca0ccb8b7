# SPDX-License-Identifier: MIT
# The test of an unmet need: skipped, or failed when CI is set (cmake/Testing.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/Json.cmake)
if("$ENV{CI}" STREQUAL "")
  message("SKIPPED: ${MISSING}")
  lroundf_result(skipped "${MISSING}")
else()
  message(FATAL_ERROR "${MISSING}, and CI runs the whole suite")
endif()
