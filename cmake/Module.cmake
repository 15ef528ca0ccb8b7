# SPDX-License-Identifier: MIT
# How the one object module is compiled, written once for the shipped build
# and for the variants the tests build with other compilers and levels.

# Keep the arithmetic as written: no fast-math, no contraction, and the
# current rounding mode respected.
set(lroundf_arithmetic_flags -fno-fast-math -ffp-contract=off -frounding-math)
# A leaf routine of a math library: no exception tables, no unwind tables.
set(lroundf_code_flags -fno-exceptions -fno-asynchronous-unwind-tables)
# GCC's scheduling before register allocation stretches the widened value's
# live range on Thumb-2, and the Cortex-M3's frame then saves r4 and r5, which
# end up unused: four registers where two do, 4 cycles on every class.
set(lroundf_gnu_code_flags -fno-schedule-insns)
# The same bytes from any checkout, build directory and generator: the debug
# information and the file names the code may hold name the source tree as .
# and the build tree as lroundf-build.  The compile runs in the top build
# directory under Ninja and in the module's own (src/) under Make, and a
# parent project's build directory holds this one, so all three are
# lroundf-build too, or the object records where it was built.  GCC takes the
# last map that matches, clang 14 the longest and later clang the last: widest
# first, so a build tree inside the source tree is mapped as the build's.  A
# top-level build's two build directories are one: CMake keeps the first of
# two equal options, which would put it before the source tree's.
# The proof record names the two trees so too (lroundf.target.json).
set(lroundf_source_tree .)
set(lroundf_build_tree lroundf-build)
set(lroundf_prefix_map_flags)
if(NOT CMAKE_BINARY_DIR STREQUAL PROJECT_BINARY_DIR)
  list(APPEND lroundf_prefix_map_flags -ffile-prefix-map=${CMAKE_BINARY_DIR}=${lroundf_build_tree})
endif()
list(APPEND lroundf_prefix_map_flags -ffile-prefix-map=${PROJECT_SOURCE_DIR}=${lroundf_source_tree}
                                     -ffile-prefix-map=${PROJECT_BINARY_DIR}=${lroundf_build_tree}
                                     -ffile-prefix-map=${PROJECT_BINARY_DIR}/src=${lroundf_build_tree})

# A sanitizer's instrumentation adds its own symbols to the objects the build
# compiles, and its runtime to every program that links them: the shipped
# object is checked, and installed, from the other builds.
set(lroundf_sanitized OFF)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(lroundf_sanitized ON)
endif()

# lroundf_compiler_flags(<prefix> <compiler id>): what the module asks of one
# compiler (GNU or Clang) on this target beside the flags above: <prefix>_code,
# <prefix>_arithmetic, which everything that takes the arithmetic flags takes
# too, and <prefix>_profile, its -pg where the build is profiled
# (LROUNDF_PROFILE) and nothing where it is not: the one place that is chosen.
function(lroundf_compiler_flags prefix id)
  set(code)
  set(arithmetic)
  set(profile -pg)
  if(id STREQUAL GNU)
    set(code ${lroundf_gnu_code_flags})
  elseif(id MATCHES "Clang" AND lroundf_arm_eabi)
    # clang has no rounding modes to honour on ARM and warns so of
    # -frounding-math; the tests prove what it does.
    set(arithmetic -Wno-unsupported-floating-point-opt)
    # Its -pg calls mcount, and the GNU EABI's __gnu_mcount_nc only under
    # "-meabi gnu".  On bare metal its driver drops a plain -pg, which the
    # front end takes.
    set(profile -meabi gnu -pg)
    if(lroundf_bare_metal)
      set(profile -meabi gnu -Xclang -pg)
    endif()
  endif()
  if(NOT LROUNDF_PROFILE)
    set(profile)
  endif()
  set(${prefix}_code ${code} PARENT_SCOPE)
  set(${prefix}_arithmetic ${arithmetic} PARENT_SCOPE)
  set(${prefix}_profile ${profile} PARENT_SCOPE)
endfunction()
# The build's compiler's, for the shipped module and every program it profiles.
lroundf_compiler_flags(lroundf_cxx ${CMAKE_CXX_COMPILER_ID})

# Where the build puts the shipped module, build/<preset>/lroundf.o, whatever
# the generator's layout and the target's object suffix.
set(lroundf_module ${PROJECT_BINARY_DIR}/lroundf.o)

# The shipped module's optimisation level is the build type's; the variants
# name theirs.  The level the project ships, measures and proves is
# RelWithDebInfo's, which the presets choose and a top-level build takes when
# none is given: a build with no build type and no level in its flags (a
# subproject's, as a rule) compiles the module at that level still.
set(level_flags "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
if(CMAKE_BUILD_TYPE)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  set(level_flags "${CMAKE_CXX_FLAGS_${build_type}}")
endif()
string(REGEX MATCH "-O[^ ]*" lroundf_shipped_level "${level_flags}")
set(lroundf_level_flags)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES AND NOT CMAKE_CXX_FLAGS MATCHES "(^| )-O")
  set(lroundf_level_flags ${lroundf_shipped_level})
  message(STATUS "lroundf: no build type, so the module is compiled at ${lroundf_shipped_level}, as shipped")
endif()

# Where the build writes the directory and the command that compiled the
# shipped module (cmake/compile-record).
set(lroundf_compile_record ${PROJECT_BINARY_DIR}/lroundf.compile)

# Where the build puts the module's -fstack-usage report, beside it.
set(lroundf_stack_usage ${PROJECT_BINARY_DIR}/lroundf.su)

# lroundf_object_library(<target> <flag>...): the module compiled as the shipped one
# is, by the build's compiler with its flags, profiled where the build is,
# and the flags given after them.
function(lroundf_object_library target)
  add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/src/lroundf.cpp)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} PRIVATE lroundf_core lroundf_warnings)
  target_compile_options(${target} PRIVATE ${lroundf_level_flags} ${lroundf_code_flags} ${lroundf_cxx_code}
                                           ${lroundf_cxx_profile} ${lroundf_prefix_map_flags} ${ARGN})
  # CMake 3.28 and later scan C++20 sources for modules under Ninja, and GCC
  # records the scanner's flags in the object's debug information
  # (DW_AT_producer): the bytes would depend on the generator.
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF CXX_SCAN_FOR_MODULES OFF)
endfunction()

# lroundf_copy_object(<target> <object> <file>): <object> copied to <file>, built by
# <target>_file, whatever the generator's layout and the target's suffix.
# Every build compares the two and copies again where they differ, so that
# a file put in the copy's place is never what the build leaves there: the
# programs link <object>, and the copy must be those bytes.
function(lroundf_copy_object target object file)
  add_custom_command(OUTPUT ${file} COMMAND ${CMAKE_COMMAND} -E copy ${object} ${file}
                     DEPENDS $<TARGET_OBJECTS:${target}> VERBATIM)
  add_custom_target(${target}_file ALL COMMAND ${CMAKE_COMMAND} -E copy_if_different ${object} ${file}
                    DEPENDS ${file} VERBATIM)
  add_dependencies(${target}_file ${target})
endfunction()

# lroundf_module(<target>): the shipped module as a target that programs
# link, which brings its object (ahead of every library) and the public
# header; its file is build/lroundf.o, the target's LROUNDF_MODULE_FILE.
# The build's compiler compiles it through cmake/compile-record, which
# records the command it ran (lroundf_compile_record).
function(lroundf_module target)
  lroundf_object_library(${target})
  set(launcher)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(launcher ";${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
  set_target_properties(${target} PROPERTIES LROUNDF_MODULE_FILE ${lroundf_module}
    CXX_COMPILER_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/compile-record;${lroundf_compile_record}${launcher}")
  lroundf_copy_object(${target} $<TARGET_OBJECTS:${target}> ${lroundf_module})
  # The proof record's object (cmake/Testing.cmake); programs link the
  # compile's own output.
  if(COMMAND lroundf_register_object)
    lroundf_register_object(lroundf.o FILE ${lroundf_module} LINKED $<TARGET_OBJECTS:${target}>
                            RECORD ${lroundf_compile_record})
  endif()
  # -fstack-usage's report is a build output, from a second compile: GCC
  # records the switch in the object's debug information (DW_AT_producer),
  # so the shipped object is compiled without it.  It goes where the object
  # would, its suffix for the object's.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    lroundf_object_library(${target}_stack_usage -fstack-usage)
    set_target_properties(${target}_stack_usage PROPERTIES CXX_CLANG_TIDY "")
    lroundf_copy_object(${target}_stack_usage
                $<PATH:REPLACE_EXTENSION,LAST_ONLY,$<TARGET_OBJECTS:${target}_stack_usage>,.su>
                ${lroundf_stack_usage})
  endif()
endfunction()

# lroundf_variant(<key> [COMPILER <c++> OPT <level> [ID <compiler id>]] [FLAGS <flag>...])
# Another object of the module, which the tests build and prove beside the
# shipped one, at build/variants/lroundf_<key>.o, its target lroundf_<key>
# (LROUNDF_MODULE_FILE): without COMPILER, compiled as the shipped module is,
# FLAGS after the build's own (for another core of the same code); with it,
# by another compiler at another level, with the flags
# lroundf_compiler_flags gives its ID (-pg alone without one), FLAGS first.
# Either way its compile runs through cmake/compile-record, which writes the
# command beside the object (lroundf_<key>.compile) in the shipped module's
# format, and the tests and the record read it from there.
function(lroundf_variant key)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMPILER;OPT;ID" "FLAGS")
  set(target lroundf_${key})
  set(dir ${PROJECT_BINARY_DIR}/variants)
  set(out ${dir}/${target}.o)
  set(record ${dir}/${target}.compile)
  set(recorder ${PROJECT_SOURCE_DIR}/cmake/compile-record)
  file(MAKE_DIRECTORY ${dir})
  set(linked ${out})
  if(NOT arg_COMPILER)
    lroundf_object_library(${target}_object ${arg_FLAGS})
    set_target_properties(${target}_object PROPERTIES CXX_CLANG_TIDY "" CXX_COMPILER_LAUNCHER "${recorder};${record}")
    lroundf_copy_object(${target}_object $<TARGET_OBJECTS:${target}_object> ${out})
    set(built ${target}_object_file)
    set(linked $<TARGET_OBJECTS:${target}_object>)
  else()
    lroundf_compiler_flags(own "${arg_ID}")
    set(source ${PROJECT_SOURCE_DIR}/src/lroundf.cpp)
    # -g as the shipped module's RelWithDebInfo has it: the coverage names an
    # object's excuses by the compiler its debug information names, and
    # shows its source lines; debug information leaves the code as it is.
    set(flags ${arg_FLAGS} -std=c++20 ${arg_OPT} -g ${lroundf_arithmetic_flags} ${lroundf_code_flags}
              ${own_code} ${own_profile} ${lroundf_warning_flags} ${own_arithmetic} ${lroundf_prefix_map_flags}
              -I${PROJECT_SOURCE_DIR}/include -I${PROJECT_SOURCE_DIR}/src)
    add_custom_command(OUTPUT ${out}
      COMMAND ${recorder} ${record} ${arg_COMPILER} ${flags} -MD -MF ${out}.d -c ${source} -o ${out}
      DEPENDS ${source} DEPFILE ${out}.d
      COMMENT "Compiling the module with ${arg_COMPILER} ${arg_OPT} (${target})"
      VERBATIM COMMAND_EXPAND_LISTS)
    add_custom_target(${target}_file ALL DEPENDS ${out})
    set(built ${target}_file)
  endif()
  add_library(${target} INTERFACE)
  add_dependencies(${target} ${built})
  target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${target} INTERFACE ${out})
  set_target_properties(${target} PROPERTIES LROUNDF_MODULE_FILE ${out})
  if(COMMAND lroundf_register_object)
    lroundf_register_object(${key} FILE ${out} LINKED ${linked} RECORD ${record})
  endif()
endfunction()

# The second compiler's object of the module, under the same tests as the
# shipped one: clang's in a GCC build, the target's GCC's in a clang build,
# for the core or architecture, FPU, state and float ABI the build's compiler
# reports (cmake/Target.cmake), since their defaults differ (clang's ARM state
# and ARMv4 where Debian's GCC has Thumb-2 or ARMv5TE).  On bare metal clang
# has no C++ library of its own, so it takes GCC's headers and GCC's enum
# size, so that its object links beside GCC's code.  lroundf_module adds each
# compiler's own flags (lroundf_compiler_flags).
function(lroundf_second_compiler)
  set(compiler "")
  set(flags)
  if(lroundf_arm_eabi)
    if(lroundf_target_cpu)
      set(flags -mcpu=${lroundf_target_cpu})
    else()
      set(flags -march=${lroundf_target_arch})
    endif()
    if(lroundf_target_fpu)
      list(APPEND flags -mfpu=${lroundf_target_fpu})
    endif()
    if(lroundf_macro___thumb__ STREQUAL "")
      list(APPEND flags -marm)
    else()
      list(APPEND flags -mthumb)
    endif()
    list(APPEND flags -mfloat-abi=${lroundf_float_abi})
    if(CMAKE_SYSROOT)
      list(APPEND flags --sysroot=${CMAKE_SYSROOT})
    endif()
    if(lroundf_compiler STREQUAL gcc)
      set(compiler clang)
      set(id Clang)
      set(program clang++)
      lroundf_find_tool(lroundf_second_cxx ${program} clang)
      list(PREPEND flags --target=${lroundf_gnu_triple})
      if(lroundf_bare_metal)
        set(includes ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
        list(FILTER includes INCLUDE REGEX "/c\\+\\+/")
        list(TRANSFORM includes PREPEND -isystem)
        list(APPEND flags -fshort-enums ${includes})
      endif()
    else()
      set(compiler gcc)
      set(id GNU)
      set(program ${lroundf_gnu_triple}-g++)
      if(lroundf_bare_metal)
        lroundf_find_tool(lroundf_second_cxx ${program} gcc-${lroundf_gnu_triple})
      else()
        lroundf_find_tool(lroundf_second_cxx ${program} g++-${lroundf_gnu_triple})
      endif()
    endif()
    set(lroundf_second_id ${id} PARENT_SCOPE)
    set(lroundf_second_cxx ${lroundf_second_cxx} PARENT_SCOPE)
  endif()
  set(lroundf_second_compiler "${compiler}" PARENT_SCOPE)
  set(lroundf_second_flags ${flags} PARENT_SCOPE)
endfunction()
lroundf_second_compiler()

# clang's driver brings no C++ library, linker or runtime for bare metal:
# the toolchain file gives it GCC's C++ headers, lld and GCC's
# multilib libgcc, and GCC's EABI (memcpy and memset, which the board's
# runtime defines, where the AEABI's __aeabi_memcpy4 would be called).  A
# program that takes a C++ header and libgcc's addition must build and link.
function(lroundf_probe_clang_link)
  set(probe ${PROJECT_BINARY_DIR}/CMakeFiles/lroundf_probe)
  file(WRITE ${probe}.cpp "#include <cstdint>\nextern \"C\" double __aeabi_dadd(double, double);\n"
                          "extern \"C\" void _start() { __aeabi_dadd(1, std::uint8_t{2}); }\n")
  separate_arguments(link_flags UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${lroundf_compiler_flags} ${link_flags} -fno-exceptions -nostdlib
                          ${probe}.cpp -lgcc -o ${probe} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc)
    return()
  endif()
  set(triple ${lroundf_gnu_triple})
  set(gcc "${triple}-gcc <flags>")
  set(headers "<the /c++/ and ${triple}/include directories that ${gcc} -E -v -x c++ /dev/null lists>")
  set(libgcc_dir "<the directory of ${gcc} -print-libgcc-file-name>")
  if(lroundf_second_cxx)
    # The search list is on stderr; stdout, the preprocessed nothing, would
    # reach configure's output.
    execute_process(COMMAND ${lroundf_second_cxx} ${lroundf_second_flags} -E -v -x c++ /dev/null
                    ERROR_VARIABLE search OUTPUT_QUIET)
    string(REGEX MATCHALL "\n [^\n]*(/c\\+\\+/|/${triple}/include)[^\n]*" dirs "${search}")
    list(TRANSFORM dirs STRIP)
    list(TRANSFORM dirs PREPEND "-isystem ")
    string(REPLACE ";" " " headers "${dirs}")
    execute_process(COMMAND ${lroundf_second_cxx} ${lroundf_second_flags} -print-libgcc-file-name
                    OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(libgcc_dir ${libgcc} DIRECTORY)
  endif()
  message(FATAL_ERROR "clang for ${triple} cannot build and link a program with these flags:\n${out}\n"
                      "It needs GCC's C++ headers (libstdc++-arm-none-eabi-dev), "
                      "lld (lld) and GCC's multilib libgcc (gcc-arm-none-eabi), given in the toolchain file:\n"
                      "  C++ flags: ${headers} -meabi gnu\n  C and assembler flags: -meabi gnu\n"
                      "  linker flags: -fuse-ld=lld -L${libgcc_dir}\n(docs/targets.md)")
endfunction()
if(lroundf_compiler STREQUAL clang AND lroundf_bare_metal AND LROUNDF_TESTS)
  lroundf_probe_clang_link()
endif()
