# SPDX-License-Identifier: MIT
# Warnings for the project's own code; never exported to users.  The flags
# serve the targets below and the module variants the tests compile by hand.
set(lroundf_warning_flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
if(LROUNDF_WERROR)
  list(APPEND lroundf_warning_flags -Werror)
endif()
add_library(lroundf_warnings INTERFACE)
target_compile_options(lroundf_warnings INTERFACE ${lroundf_warning_flags})
