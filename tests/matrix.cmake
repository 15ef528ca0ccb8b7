# SPDX-License-Identifier: MIT
# The build matrix: the module as GCC and clang compile it at -O0, -O2 and
# -Os, each object under the symbol check and the checks.  Their arithmetic
# is the shipped build's own, so their sweep takes every word in round to
# nearest and the adjusted class, the one the mode can reach, in the directed
# modes, and leaves the 32-bit core to the shipped module's sweep.
lroundf_find_tool(LROUNDF_GXX g++ g++)
foreach(compiler gcc clang)
  if(compiler STREQUAL gcc)
    set(path ${LROUNDF_GXX})
    set(program g++)
    set(package ${LROUNDF_GXX_PACKAGE})
    set(id GNU)
  else()
    set(path ${LROUNDF_CLANGXX})
    set(program clang++)
    set(package ${LROUNDF_CLANGXX_PACKAGE})
    set(id Clang)
  endif()
  foreach(level -O0 -O2 -Os)
    if(CMAKE_CXX_COMPILER_ID STREQUAL id AND level STREQUAL LROUNDF_SHIPPED_LEVEL)
      continue()
    endif()
    string(REPLACE "-" "" name "${compiler}${level}")
    if(NOT path)
      lroundf_missing_tool(${name} ${program} ${package} LABELS quick)
      continue()
    endif()
    lroundf_module(lroundf_${name} COMPILER ${path} OPT ${level})
    symbols_check(${name}:object_symbols lroundf_${name})
    hosted_checks(VARIANT ${name} SCOPE directed-adjusted,routine-only)
  endforeach()
endforeach()
