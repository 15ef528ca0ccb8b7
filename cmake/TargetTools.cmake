# SPDX-License-Identifier: MIT
# What the tests and the bench need of the target's own toolchain, found
# once (cmake/Target.cmake includes it, with the target's GNU triple known):
# its binutils, the libgcc its programs link and, on a hosted target, gprof.
# Nothing else looks them up; the rest of the build reads lroundf_nm,
# lroundf_objdump, lroundf_objcopy, lroundf_readelf, lroundf_libgcc and
# lroundf_gprof, and lroundf.target.json holds them for the scripts.

# The target's binutils, which the tests and the bench read objects with:
# GNU's for the target where Debian has them, since beside clang CMake may
# find the host's, which read no ARM object, or LLVM's, whose objdump has no
# --disassemble=<symbol>; CMake's own otherwise.
foreach(tool nm objdump objcopy readelf)
  string(TOUPPER ${tool} cmake_name)
  find_program(lroundf_${tool} ${lroundf_gnu_triple}-${tool} NO_CACHE)
  if(NOT lroundf_${tool})
    set(lroundf_${tool} ${CMAKE_${cmake_name}})
  endif()
endforeach()
unset(cmake_name)

# The libgcc the programs link, whose routines the module calls on soft
# float: the compiler's, or where clang on bare metal knows none, the one in
# the directory the toolchain file gives the linker (docs/targets.md).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${lroundf_compiler_flags} -print-file-name=libgcc.a
                OUTPUT_VARIABLE lroundf_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT IS_ABSOLUTE "${lroundf_libgcc}")
  separate_arguments(link_flags UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
  foreach(flag IN LISTS link_flags)
    # CMAKE_MATCH_1 is read once the match has set it.
    if(flag MATCHES "^-L(.+)")
      if(EXISTS ${CMAKE_MATCH_1}/libgcc.a)
        set(lroundf_libgcc ${CMAKE_MATCH_1}/libgcc.a)
        break()
      endif()
    endif()
  endforeach()
  unset(link_flags)
  unset(flag)
endif()

# The cross gprof, where the profiler writes a profile: a hosted target.
set(lroundf_gprof)
if(LROUNDF_PROFILE AND NOT lroundf_bare_metal)
  string(REPLACE "_" "-" binutils binutils-${lroundf_gnu_triple})
  lroundf_find_tool(lroundf_gprof ${lroundf_gnu_triple}-gprof ${binutils})
  unset(binutils)
endif()
