# SPDX-License-Identifier: MIT
# Builds a user's project (subproject/) that adds the library with
# add_subdirectory, and checks what such a user expects:
# - with no build type the module is compiled at the level it ships at,
#   RelWithDebInfo's; a build type chosen is taken as given;
# - the module's own flags stay its own: the user's program has none of them;
# - lroundf::object and lroundf::lroundf link, each ahead of libgcc and libm,
#   and the programs get this lroundf;
# - the user's install leaves the library out unless LROUNDF_INSTALL is on;
# - a setting of the user's own that bears the library's prefix
#   (LROUNDF_SOURCE) is the user's business, not a misspelt option.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORKDIR})

# compile_command(<var> <build> <source file name>): its command in the
# compilation database.
function(compile_command var build name)
  file(READ ${build}/compile_commands.json db)
  string(JSON count LENGTH "${db}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON file GET "${db}" ${i} file)
    if(file MATCHES "/${name}$")
      string(JSON command GET "${db}" ${i} command)
      set(${var} "${command}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  fail("${name} is not compiled in ${build}")
endfunction()

# build type | the level the module must be compiled at ("" for none)
set(cases "|shipped" "MinSizeRel|-Os" "Debug|")
foreach(case IN LISTS cases)
  fields("${case}" type level)
  set(build ${WORKDIR}/build-${type})
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G "Unix Makefiles" -DLROUNDF_SOURCE=${LIBRARY_SOURCE}
      -DCMAKE_BUILD_TYPE=${type} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  if(level STREQUAL shipped)
    file(STRINGS ${build}/CMakeCache.txt shipped REGEX "^CMAKE_CXX_FLAGS_RELWITHDEBINFO:")
    string(REGEX MATCH "-O[^ ]*" level "${shipped}")
  endif()
  compile_command(module ${build} lroundf.cpp)
  string(REGEX MATCHALL "(^| )-O[^ ]*" levels "${module}")
  string(STRIP "${levels}" levels)
  if(NOT "${levels}" STREQUAL "${level}")
    fail("build type '${type}': the module is compiled at '${levels}', not '${level}':\n${module}")
  endif()
  message(STATUS "build type '${type}': the module is compiled at '${levels}'")
endforeach()

# The build with no build type, as a subproject's is by default.
set(build ${WORKDIR}/build-)
compile_command(program ${build} consumer.c)
foreach(flag -pg -frounding-math -ffp-contract=off -fno-fast-math -Wconversion)
  string(FIND "${program}" " ${flag}" at)
  if(NOT at EQUAL -1)
    fail("the module's flag ${flag} reaches the user's program:\n${program}")
  endif()
endforeach()
run(${CMAKE_COMMAND} --build ${build})
foreach(app app_object app_library)
  check_link_order(${build} ${app})
  run(${build}/${app})
  message(STATUS "${app}: ${out}")
endforeach()

# The user's install: their programs alone, and the library too when asked.
foreach(install OFF ON)
  set(prefix ${WORKDIR}/prefix-${install})
  run(${CMAKE_COMMAND} -DLROUNDF_INSTALL=${install} ${build})
  run(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})
  file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
  list(FILTER installed INCLUDE REGEX "lroundf")
  list(LENGTH installed count)
  if(install AND NOT installed MATCHES "lroundf\\.h" OR install AND NOT installed MATCHES "lroundfConfig\\.cmake")
    fail("LROUNDF_INSTALL=ON installed only: ${installed}")
  elseif(NOT install AND count)
    fail("LROUNDF_INSTALL off installed: ${installed}")
  endif()
  message(STATUS "LROUNDF_INSTALL=${install}: ${count} files of the library installed")
endforeach()
passed()
