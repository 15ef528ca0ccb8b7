# Warnings for the project's own targets; never exported to users.
add_library(lroundf_warnings INTERFACE)
target_compile_options(lroundf_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  $<$<BOOL:${LROUNDF_WERROR}>:-Werror>)
