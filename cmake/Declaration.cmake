# SPDX-License-Identifier: MIT
# The declaration: what the compiler cannot tell of the target, checked
# wherever it comes from (cmake/Target.cmake reads it).
#
# Declared, in the toolchain file or on the command line, as KEY=VALUE items
# of LROUNDF_TARGET:
#   BOARD=<machine>   the qemu-system-arm machine that runs bare-metal
#                     programs: a row of support/board/boards, whose core
#                     must run the build's code
# A hosted cross build names its emulator as CMake does,
# CMAKE_CROSSCOMPILING_EMULATOR.

# lroundf_declared(<prefix>): each declared key as <prefix>_<KEY>.  A
# declaration has two homes: the cache (-D on the command line, a preset) and
# a variable (the toolchain file's, or a parent project's), which hides the
# cache entry from ${LROUNDF_TARGET}.  Each is read and checked on its own,
# or a misspelt key in the one hidden would change nothing, silently: an
# unknown key, one without a value or one declared twice stops configure, and
# so does a key the two give different values.
function(lroundf_declared prefix)
  set(target_keys BOARD)
  set(homes cache)
  set(items_cache "$CACHE{LROUNDF_TARGET}")
  set(where_cache "in the cache (from the command line or a preset)")
  if(NOT "${LROUNDF_TARGET}" STREQUAL "$CACHE{LROUNDF_TARGET}")
    list(PREPEND homes variable)
    set(items_variable "${LROUNDF_TARGET}")
    set(where_variable "in a variable of the including project")
    if(PROJECT_IS_TOP_LEVEL AND CMAKE_TOOLCHAIN_FILE)
      set(where_variable "in the toolchain file ${CMAKE_TOOLCHAIN_FILE}")
    endif()
  endif()
  set(seen)
  foreach(home IN LISTS homes)
    set(seen_here)
    foreach(item IN LISTS items_${home})
      if(NOT item MATCHES "^([^=]*)=(.*)$")
        message(FATAL_ERROR "LROUNDF_TARGET: '${item}', ${where_${home}}, is not KEY=VALUE (keys: ${target_keys})")
      endif()
      set(key "${CMAKE_MATCH_1}")
      set(value "${CMAKE_MATCH_2}")
      if(NOT key IN_LIST target_keys)
        message(FATAL_ERROR "LROUNDF_TARGET: unknown key '${key}' in ${item}, ${where_${home}} (keys: ${target_keys})")
      endif()
      if(value STREQUAL "")
        message(FATAL_ERROR "LROUNDF_TARGET: ${key} has no value, ${where_${home}}")
      endif()
      if(key IN_LIST seen_here)
        message(FATAL_ERROR "LROUNDF_TARGET: ${key} is declared twice, ${where_${home}} (${items_${home}})")
      endif()
      list(APPEND seen_here ${key})
      if(key IN_LIST seen AND NOT value STREQUAL declared_${key})
        message(FATAL_ERROR "LROUNDF_TARGET: ${key} is declared twice, ${key}=${declared_${key}} "
                            "${where_${first_${key}}} and ${item} ${where_${home}}: declare it in one place")
      endif()
      if(NOT key IN_LIST seen)
        list(APPEND seen ${key})
        set(declared_${key} "${value}")
        set(first_${key} ${home})
        set(${prefix}_${key} "${value}" PARENT_SCOPE)
      endif()
    endforeach()
  endforeach()
endfunction()
