# SPDX-License-Identifier: MIT
# How the one object module is compiled, written once for the shipped build
# and for the variants the tests build with other compilers and levels.

# Keep the arithmetic as written: no fast-math, no contraction, and the
# current rounding mode respected.
set(LROUNDF_ARITHMETIC_FLAGS -fno-fast-math -ffp-contract=off -frounding-math)
# A leaf routine of a math library: no exception tables, no unwind tables.
set(LROUNDF_CODE_FLAGS -fno-exceptions -fno-asynchronous-unwind-tables)
set(LROUNDF_PROFILE_FLAGS -pg)

# Where the build puts the module, build/<preset>/lroundf.o, whatever the
# generator's layout and the target's object suffix.
set(LROUNDF_MODULE ${PROJECT_BINARY_DIR}/lroundf.o)

# The shipped module's optimisation level is the build type's; the variants
# name theirs.
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
string(REGEX MATCH "-O[^ ]*" LROUNDF_SHIPPED_LEVEL "${CMAKE_CXX_FLAGS_${build_type}}")

# lroundf_module_variant(NAME <name> COMPILER <c++> OPT <level> [FLAGS ...]
#                        [PROFILE_FLAGS ...])
# Compiles src/lroundf.cpp as the module is compiled, with another compiler
# or level, into <build>/variants/<name>.o, built by the target
# lroundf_<name>.  PROFILE_FLAGS replace -pg for a compiler that spells it
# otherwise.  Programs take the object with lroundf_link_variant().
function(lroundf_module_variant)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;COMPILER;OPT" "FLAGS;PROFILE_FLAGS")
  set(out ${PROJECT_BINARY_DIR}/variants/${arg_NAME}.o)
  set(profile)
  if(LROUNDF_PROFILE AND arg_PROFILE_FLAGS)
    set(profile ${arg_PROFILE_FLAGS})
  elseif(LROUNDF_PROFILE)
    set(profile ${LROUNDF_PROFILE_FLAGS})
  endif()
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/variants)
  add_custom_command(OUTPUT ${out}
    COMMAND ${arg_COMPILER} ${arg_FLAGS} -std=c++20 ${arg_OPT} ${LROUNDF_ARITHMETIC_FLAGS} ${LROUNDF_CODE_FLAGS}
            ${profile} ${LROUNDF_WARNING_FLAGS}
            -I${PROJECT_SOURCE_DIR}/include -I${PROJECT_SOURCE_DIR}/src
            -c ${PROJECT_SOURCE_DIR}/src/lroundf.cpp -o ${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/src/lroundf.cpp ${PROJECT_SOURCE_DIR}/src/lroundf_core.h
            ${PROJECT_SOURCE_DIR}/src/binary32.h ${PROJECT_SOURCE_DIR}/include/lroundf.h
    COMMENT "Compiling the module with ${arg_COMPILER} ${arg_OPT} (${arg_NAME})"
    VERBATIM COMMAND_EXPAND_LISTS)
  add_custom_target(lroundf_${arg_NAME} DEPENDS ${out})
endfunction()

# Links a variant's object into a program, ahead of every library, so that
# its lroundf is the one the program gets.
function(lroundf_link_variant target name)
  add_dependencies(${target} lroundf_${name})
  target_link_libraries(${target} PRIVATE ${PROJECT_BINARY_DIR}/variants/${name}.o)
endfunction()
