# The build matrix: the module as GCC and clang compile it at -O0, -O2 and
# -Os, each object under the quick tests and the exhaustive sweep.  Their
# arithmetic is the shipped build's own, so the sweep takes every word in
# round to nearest and the adjusted class, the one the mode can reach, in the
# directed modes.  The shipped build itself is swept in full above.
find_program(LROUNDF_GXX NAMES g++)
find_program(LROUNDF_CLANGXX NAMES clang++)
foreach(compiler gcc clang)
  if(compiler STREQUAL gcc)
    set(path ${LROUNDF_GXX})
    set(id GNU)
  else()
    set(path ${LROUNDF_CLANGXX})
    set(id Clang)
  endif()
  if(NOT path)
    message(WARNING "${compiler} not found: the build matrix leaves it out")
    continue()
  endif()
  foreach(level -O0 -O2 -Os)
    if(CMAKE_CXX_COMPILER_ID STREQUAL id AND level STREQUAL LROUNDF_OPT)
      continue()
    endif()
    string(REPLACE "-" "" name "${compiler}${level}")
    lroundf_module_variant(NAME ${name} COMPILER ${path} OPT ${level})
    lroundf_test(quick_test quick VARIANT ${name})
    lroundf_test(exhaustive_test exhaustive VARIANT ${name} ENVIRONMENT LROUNDF_DIRECTED=adjusted)
  endforeach()
endforeach()
