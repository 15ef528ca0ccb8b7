# SPDX-License-Identifier: MIT
# What the build targets, asked of the C++ compiler itself with the build's
# own flags, and the one thing it cannot tell: the board a bare-metal program
# runs on.  Any toolchain file serves; nothing is looked up by its name.
#
# Declared, in the toolchain file or on the command line, as KEY=VALUE items
# of LROUNDF_TARGET:
#   BOARD=<machine>   the qemu-system-arm machine that runs bare-metal
#                     programs: a row of support/board/boards, whose core
#                     must run the build's code
# A hosted cross build names its emulator as CMake does,
# CMAKE_CROSSCOMPILING_EMULATOR.

set(LROUNDF_TARGET "" CACHE STRING "What the compiler cannot tell of the target, as KEY=VALUE items (BOARD=<machine>)")
set(target_keys BOARD)

# lroundf_declared(<prefix>): each declared key as <prefix>_<KEY>; an unknown
# key, one without a value, or one declared twice stops configure.
function(lroundf_declared prefix)
  set(seen)
  foreach(item IN LISTS LROUNDF_TARGET)
    if(NOT item MATCHES "^([^=]*)=(.*)$")
      message(FATAL_ERROR "LROUNDF_TARGET: '${item}' is not KEY=VALUE (keys: ${target_keys})")
    endif()
    set(key "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(NOT key IN_LIST target_keys)
      message(FATAL_ERROR "LROUNDF_TARGET: unknown key '${key}' (keys: ${target_keys})")
    endif()
    if(value STREQUAL "")
      message(FATAL_ERROR "LROUNDF_TARGET: ${key} has no value")
    endif()
    if(key IN_LIST seen)
      message(FATAL_ERROR "LROUNDF_TARGET: ${key} is declared twice (${LROUNDF_TARGET})")
    endif()
    list(APPEND seen ${key})
    set(${prefix}_${key} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()

# A misspelt option or declaration would otherwise change nothing, silently.
# Inside a parent's build the prefix may be the parent's own too (a firmware
# project's LROUNDF_SOURCE, say), whose names are not ours to judge.
function(lroundf_check_names)
  if(NOT PROJECT_IS_TOP_LEVEL)
    return()
  endif()
  get_cmake_property(names VARIABLES)
  list(FILTER names INCLUDE REGEX "^LROUNDF_")
  set(known LROUNDF_TARGET LROUNDF_CORE_FLAGS LROUNDF_PROFILE LROUNDF_TESTS LROUNDF_INSTALL LROUNDF_MATRIX LROUNDF_LINT
            LROUNDF_WERROR LROUNDF_SWEEP_SCOPE LROUNDF_VARIANT_SWEEP_SCOPE
            LROUNDF_BUDGETS)
  foreach(name IN LISTS names)
    if(NOT name IN_LIST known)
      message(FATAL_ERROR "${name} is not a setting of this project (they are: ${known})")
    endif()
  endforeach()
endfunction()

# lroundf_predefined(<lang>): what the compiler of <lang> predefines with the
# build's flags for it, as <lang>_macros, and those flags as <lang>_flags.
function(lroundf_predefined lang)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_${lang}_FLAGS}")
  if(CMAKE_${lang}_COMPILER_TARGET)
    list(PREPEND flags --target=${CMAKE_${lang}_COMPILER_TARGET})
  endif()
  if(CMAKE_SYSROOT)
    list(PREPEND flags --sysroot=${CMAKE_SYSROOT})
  endif()
  string(TOLOWER ${lang} source_language)
  string(REPLACE "cxx" "c++" source_language ${source_language})
  execute_process(COMMAND ${CMAKE_${lang}_COMPILER} ${flags} -dM -E -x ${source_language} /dev/null
                  OUTPUT_VARIABLE macros RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "${CMAKE_${lang}_COMPILER} ${flags} cannot preprocess: ${err}")
  endif()
  set(${lang}_macros "${macros}" PARENT_SCOPE)
  set(${lang}_flags ${flags} PARENT_SCOPE)
endfunction()

# lroundf_macro(<var> <macro> <macros>): the macro's value, empty when it is
# not defined.
function(lroundf_macro var macro macros)
  set(value "")
  if(macros MATCHES "#define ${macro} ([^\n]*)")
    set(value ${CMAKE_MATCH_1})
  endif()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# The compiler's own answers, with the flags the module is compiled with.
function(lroundf_ask_compiler)
  lroundf_predefined(CXX)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${CXX_flags} -dumpmachine OUTPUT_VARIABLE triple
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  foreach(macro __ARM_EABI__ __ARM_ARCH_PROFILE __thumb__ __thumb2__ __ARM_PCS_VFP __ARM_FP __SIZEOF_LONG__
                __x86_64__ __ARM_NEON __ARM_VFPV2__ __ARM_VFPV3__ __ARM_VFPV4__ __ARM_FPV5__ __ARM_ARCH_6M__
                __ARM_ARCH_7M__ __ARM_ARCH_7EM__ __ARM_ARCH_8M_BASE__ __ARM_ARCH_8M_MAIN__ __ARM_ARCH_8_1M_MAIN__
                __ARM_FEATURE_DSP)
    lroundf_macro(value ${macro} "${CXX_macros}")
    set(macro_${macro} "${value}" PARENT_SCOPE)
  endforeach()
  # The architecture, as the one __ARM_ARCH_<name>__ names it: 7A, 7EM, 8M_MAIN, 8_1M_MAIN, 5TE.
  set(architecture "")
  if(CXX_macros MATCHES "#define __ARM_ARCH_([0-9][0-9A-Z_]*)__ ")
    set(architecture ${CMAKE_MATCH_1})
  endif()
  set(macro_architecture "${architecture}" PARENT_SCOPE)
  set(compiler_flags ${CXX_flags} PARENT_SCOPE)
  set(triple ${triple} PARENT_SCOPE)
endfunction()

# The module is C++ and takes the C++ flags alone.  A toolchain that gives the
# core's flags to C only (the C++ compiler then found beside it by its name)
# would build it for another core, instruction set or float ABI, which links
# into the program without a word and faults on the first call: where C is
# enabled, its compiler and the C++ one must say they target the same.
function(lroundf_check_languages)
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(NOT C IN_LIST languages)
    return()
  endif()
  lroundf_predefined(C)
  lroundf_predefined(CXX)
  set(differences)
  foreach(macro __ARM_ARCH __ARM_ARCH_PROFILE __thumb__ __thumb2__ __ARM_PCS_VFP __SOFTFP__ __ARM_FP
                __SIZEOF_LONG__)
    lroundf_macro(c ${macro} "${C_macros}")
    lroundf_macro(cxx ${macro} "${CXX_macros}")
    if(NOT c STREQUAL cxx)
      foreach(value c cxx)
        if("${${value}}" STREQUAL "")
          set(${value} undefined)
        endif()
      endforeach()
      string(APPEND differences "\n  ${macro}: ${c} for C, ${cxx} for C++")
    endif()
  endforeach()
  if(differences)
    string(REPLACE ";" " " c_flags "${C_flags}")
    string(REPLACE ";" " " cxx_flags "${CXX_flags}")
    message(FATAL_ERROR "The C and C++ compilers target different things with this build's flags:${differences}\n"
                        "  C:   ${CMAKE_C_COMPILER} ${c_flags}\n  C++: ${CMAKE_CXX_COMPILER} ${cxx_flags}\n"
                        "The lroundf module is C++ and compiled with the C++ flags alone: give the flags that "
                        "choose the core, instruction set and float ABI to both languages (CMAKE_C_FLAGS_INIT "
                        "and CMAKE_CXX_FLAGS_INIT in the toolchain file, or CMAKE_C_FLAGS and CMAKE_CXX_FLAGS), "
                        "not to C alone nor to targets of the project's own, which the module does not take.")
  endif()
endfunction()

# The M-profile architectures, each with those whose code its cores run:
# v7-M is v6-M's superset, v7E-M v7-M's with DSP, v8-M Mainline v7E-M's and
# Baseline's (DSP optional), v8.1-M Mainline v8-M Mainline's.
set(m_runs_v6-M v6-M)
set(m_runs_v7-M v6-M v7-M)
set(m_runs_v7E-M v6-M v7-M v7E-M)
set(m_runs_v8-M.base v6-M v8-M.base)
set(m_runs_v8-M.main v6-M v7-M v7E-M v8-M.base v8-M.main)
set(m_runs_v8.1-M.main ${m_runs_v8-M.main} v8.1-M.main)
set(fpu_ranks none single double)

# The board's core must run the build's code, which would otherwise fault at
# its first instruction the core lacks, or lock up at reset.
function(lroundf_check_board)
  list(FIND fpu_ranks "${board_fpu}" has)
  if(NOT DEFINED m_runs_${board_arch} OR has EQUAL -1 OR NOT board_dsp MATCHES "^(yes|no)$")
    message(FATAL_ERROR "${LROUNDF_BOARD_TABLE}: the row of ${board} has architecture '${board_arch}', FPU "
                        "'${board_fpu}', DSP '${board_dsp}': its header lists what each may be")
  endif()
  set(arch "not M-profile")
  foreach(candidate 8_1M_MAIN:v8.1-M.main 8M_MAIN:v8-M.main 8M_BASE:v8-M.base 7EM:v7E-M 7M:v7-M 6M:v6-M)
    string(REPLACE ":" ";" candidate ${candidate})
    list(GET candidate 0 macro)
    if(NOT macro___ARM_ARCH_${macro}__ STREQUAL "")
      list(GET candidate 1 arch)
      break()
    endif()
  endforeach()
  set(fpu none)
  if(NOT macro___ARM_FP STREQUAL "")
    math(EXPR single "${macro___ARM_FP} & 4")
    math(EXPR double "${macro___ARM_FP} & 8")
    if(double)
      set(fpu double)
    elseif(single)
      set(fpu single)
    endif()
  endif()
  set(dsp no)
  if(NOT macro___ARM_FEATURE_DSP STREQUAL "")
    set(dsp yes)
  endif()
  set(lacks)
  if(NOT arch IN_LIST m_runs_${board_arch})
    list(APPEND lacks "it runs ${board_arch} code, and the build is ${arch}")
  endif()
  list(FIND fpu_ranks ${fpu} needed)
  if(has LESS needed AND board_fpu STREQUAL none)
    list(APPEND lacks "it has no FPU, and the build uses a ${fpu}-precision one")
  elseif(has LESS needed)
    list(APPEND lacks "its FPU is single precision, and the build's double")
  endif()
  if(dsp AND NOT board_dsp)
    list(APPEND lacks "it has no DSP extension, which the build uses")
  endif()
  if(lacks)
    list(JOIN lacks "; " lacks)
    string(REPLACE ";" " " flags "${compiler_flags}")
    message(FATAL_ERROR "LROUNDF_TARGET: BOARD=${board}'s core, a ${board_core}, cannot run this build's code: "
                        "${lacks}.\n"
                        "  the board: ${board_core}, ${board_arch}, FPU ${board_fpu}, DSP ${board_dsp} "
                        "(${LROUNDF_BOARD_TABLE})\n"
                        "  the build: ${arch}, FPU ${fpu}, DSP ${dsp} (${CMAKE_CXX_COMPILER} ${flags})\n"
                        "Declare a board whose core runs it, or build for the board's core.")
  endif()
endfunction()

lroundf_check_names()
lroundf_declared(declared)
lroundf_ask_compiler()
# The root cause first: flags given to C alone make the C++ compiler's
# answers, which every check below reads, wrong.
lroundf_check_languages()

set(long_bits 0)
math(EXPR long_bits "${macro___SIZEOF_LONG__} * 8")
set(arm_eabi OFF)
if(NOT macro___ARM_EABI__ STREQUAL "")
  set(arm_eabi ON)
endif()
# Bare metal: no operating system in the triple (arm-none-eabi), the board
# runner in place of GoogleTest.
set(bare_metal OFF)
if(triple MATCHES "-none-|-elf$|-eabi$|-eabihf$" AND NOT triple MATCHES "linux")
  set(bare_metal ON)
endif()

if(arm_eabi)
  # A double-precision FPU (bit 3 of __ARM_FP) does the widening, addition and
  # narrowing itself; otherwise they are the runtime's EABI routines, also
  # under the hard-float convention of a single-precision FPU.
  set(double_fpu OFF)
  if(NOT macro___ARM_FP STREQUAL "")
    math(EXPR dp "${macro___ARM_FP} & 8")
    if(dp)
      set(double_fpu ON)
    endif()
  endif()
  if(double_fpu)
    set(runtime_calls)
    set(float_instructions vcvt.f64.f32 vadd.f64 vcvt.f32.f64)
  else()
    set(runtime_calls __aeabi_f2d __aeabi_dadd __aeabi_d2f)
    set(float_instructions)
  endif()
  # GCC's -pg calls it as "push {lr}; bl __gnu_mcount_nc".
  set(profile_hook __gnu_mcount_nc)
  # Thumb-1 has no "pop {lr}": the Cortex-M0 and M0+ need a hook of their own,
  # which runs in any Thumb code and so also records there.
  set(thumb1 OFF)
  if(NOT macro___thumb__ STREQUAL "" AND macro___thumb2__ STREQUAL "")
    set(thumb1 ON)
  endif()
  if(thumb1)
    set(passthrough_hook ${PROJECT_SOURCE_DIR}/support/arm/thumb1_hook.S)
  else()
    set(passthrough_hook ${PROJECT_SOURCE_DIR}/support/arm/passthrough_hook.S)
  endif()
  if(NOT macro___thumb__ STREQUAL "")
    set(recording_hook ${PROJECT_SOURCE_DIR}/support/arm/thumb1_hook.S)
  else()
    set(recording_hook ${PROJECT_SOURCE_DIR}/support/arm/recording_hook.S)
  endif()
elseif(macro___x86_64__)
  # SSE2 does the arithmetic inline; -pg's entry hook is mcount.
  set(runtime_calls)
  set(float_instructions)
  set(profile_hook mcount)
  set(passthrough_hook)
  set(recording_hook)
elseif(LROUNDF_TESTS)
  message(FATAL_ERROR "The tests know 32-bit ARM EABI and x86-64 targets, and ${triple} is neither; "
                      "-DLROUNDF_TESTS=OFF builds the module alone")
endif()

set(board_tests ${bare_metal})
set(board "${declared_BOARD}")
if(NOT board STREQUAL "")
  if(NOT bare_metal)
    message(FATAL_ERROR "LROUNDF_TARGET: BOARD=${board} declares the board of a bare-metal build, and ${triple} "
                        "has an operating system: its programs run under CMAKE_CROSSCOMPILING_EMULATOR")
  endif()
  include(${PROJECT_SOURCE_DIR}/support/board/boards.cmake)
  board_row(${board} board)
endif()
if(bare_metal)
  if(NOT macro___ARM_ARCH_PROFILE MATCHES "^(77|'M')$" AND LROUNDF_TESTS)  # GCC's 'M', and clang's
    message(FATAL_ERROR "The board runner starts M-profile cores, and ${triple} ${compiler_flags} is not one; "
                        "-DLROUNDF_TESTS=OFF builds the module alone")
  endif()
  # Hard-float or Thumb flags that no multilib matches give the default,
  # ARM-state soft-float libgcc, which links without a word and faults on the
  # board.
  if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND (macro___thumb__ OR macro___ARM_PCS_VFP))
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${compiler_flags} -print-multi-directory
                    OUTPUT_VARIABLE multilib OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(multilib STREQUAL ".")
      message(FATAL_ERROR "No multilib of ${CMAKE_CXX_COMPILER} matches the flags '${CMAKE_CXX_FLAGS}' "
                          "(-print-multi-directory prints '.'): its libgcc would be ARM-state soft float. "
                          "Give -mcpu, -mthumb, -mfloat-abi and -mfpu as one of `-print-multi-lib` lists.")
    endif()
  endif()
  if(NOT board STREQUAL "")
    lroundf_check_board()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/qemu-board ${board})
  endif()
endif()

# Where the build's programs can run: here, or through the emulator.
set(runs_programs ON)
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(runs_programs OFF)
endif()
# What to declare so that they run.
if(bare_metal)
  set(run_need "LROUNDF_TARGET BOARD=<qemu-system-arm machine>")
else()
  set(run_need "CMAKE_CROSSCOMPILING_EMULATOR")
endif()

# The compiler's identity: the budgets are kept per compiler, and the second
# compiler's object (below) is the other one's.
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  set(compiler gcc)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(compiler clang)
else()
  string(TOLOWER "${CMAKE_CXX_COMPILER_ID}" compiler)
endif()
# The hooks are assembled for the C++ compiler's target: a toolchain file that
# gives clang its target for C and C++ alone leaves the assembler on the host's.
if(CMAKE_ASM_COMPILER_ID MATCHES "Clang" AND NOT CMAKE_ASM_COMPILER_TARGET AND CMAKE_CXX_COMPILER_TARGET)
  set(CMAKE_ASM_COMPILER_TARGET ${CMAKE_CXX_COMPILER_TARGET})
endif()

# Debian's binutils and GCC prefix for the target, whatever the compiler's
# spelling of its triple (clang's arm-unknown-linux-gnueabihf, armv7-,
# thumbv7-): on ARM Linux, the float ABI the compiler reports.
if(arm_eabi AND bare_metal)
  set(gnu_triple arm-none-eabi)
elseif(arm_eabi AND macro___ARM_PCS_VFP)
  set(gnu_triple arm-linux-gnueabihf)
elseif(arm_eabi)
  set(gnu_triple arm-linux-gnueabi)
elseif(macro___x86_64__)
  set(gnu_triple x86_64-linux-gnu)
else()
  set(gnu_triple ${triple})
endif()

# What the compiler targets, in words both compilers take: the core (-mcpu)
# or else the architecture, the FPU where no core implies it, and the float
# ABI.  GCC says so itself (-Q --help=target); clang cannot, so its core and
# FPU are its flags', and the rest its macros'.
set(target_cpu "")
set(target_arch "")
set(target_fpu "")
set(float_abi "")
if(arm_eabi)
  set(float_abi soft)
  if(macro___ARM_PCS_VFP)
    set(float_abi hard)
  elseif(NOT macro___ARM_FP STREQUAL "")
    set(float_abi softfp)
  endif()
  if(compiler STREQUAL gcc)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${compiler_flags} -Q --help=target OUTPUT_VARIABLE options)
    foreach(option cpu arch fpu)
      if(options MATCHES "\n[ \t]+-m${option}=[ \t]+([^ \t\n]+)\n")
        set(target_${option} ${CMAKE_MATCH_1})
      endif()
    endforeach()
  else()
    foreach(flag IN LISTS compiler_flags)
      if(flag MATCHES "^-m(cpu|fpu)=(.+)$")
        set(target_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
      endif()
    endforeach()
    # __ARM_ARCH_7EM__ is armv7e-m, __ARM_ARCH_8_1M_MAIN__ armv8.1-m.main.
    string(TOLOWER "${macro_architecture}" arch)
    string(REPLACE "_" "." arch "${arch}")
    string(REGEX REPLACE "^([0-9.]+[a-z]*)([amr])($|\\.)" "\\1-\\2\\3" arch "${arch}")
    set(target_arch armv${arch})
    if(target_fpu STREQUAL "" AND target_cpu STREQUAL "" AND NOT macro___ARM_FP STREQUAL "")
      # The FPU the macros name, with 16 double registers but beside NEON.
      if(macro___ARM_FPV5__)
        set(fpu fpv5-d16 fpv5-sp-d16 neon-fp-armv8)
      elseif(macro___ARM_VFPV4__)
        set(fpu vfpv4-d16 fpv4-sp-d16 neon-vfpv4)
      elseif(macro___ARM_VFPV3__)
        set(fpu vfpv3-d16 vfpv3xd neon)
      else()
        set(fpu vfpv2 vfpv2 vfpv2)
      endif()
      if(macro___ARM_NEON)
        list(GET fpu 2 target_fpu)
      elseif(double_fpu)
        list(GET fpu 0 target_fpu)
      else()
        list(GET fpu 1 target_fpu)
      endif()
    endif()
  endif()
  # GCC's -mfpu=auto, the FPU that -mcpu or -march names, is what clang does
  # without an -mfpu, and a word it refuses.
  if(target_fpu STREQUAL "auto")
    set(target_fpu "")
  endif()
endif()
# The core the budgets are kept for (bench/budgets).
set(target_core ${target_cpu})
if(NOT target_core)
  set(target_core ${target_arch})
endif()

# The cross gprof, where the profiler writes a profile: a hosted target.
set(gprof)
if(LROUNDF_PROFILE AND NOT bare_metal)
  string(REPLACE "_" "-" binutils binutils-${gnu_triple})
  lroundf_find_tool(gprof ${gnu_triple}-gprof ${binutils})
endif()

# The second compiler's object of the module, under the same tests as the
# shipped one: clang's in a GCC build, the target's GCC's in a clang build,
# for the core or architecture, FPU, state and float ABI the build's compiler
# reports, since their defaults differ (clang's ARM state and ARMv4 where
# Debian's GCC has Thumb-2 or ARMv5TE).  On bare metal clang has no C++
# library of its own, so it takes GCC's headers and GCC's enum size, so that
# its object links beside GCC's code.  Module.cmake adds each compiler's own
# flags (lroundf_compiler_flags).
set(second_compiler "")
set(second_flags)
if(arm_eabi)
  if(target_cpu)
    set(second_flags -mcpu=${target_cpu})
  else()
    set(second_flags -march=${target_arch})
  endif()
  if(target_fpu)
    list(APPEND second_flags -mfpu=${target_fpu})
  endif()
  if(macro___thumb__ STREQUAL "")
    list(APPEND second_flags -marm)
  else()
    list(APPEND second_flags -mthumb)
  endif()
  list(APPEND second_flags -mfloat-abi=${float_abi})
  if(CMAKE_SYSROOT)
    list(APPEND second_flags --sysroot=${CMAKE_SYSROOT})
  endif()
  if(compiler STREQUAL gcc)
    set(second_compiler clang)
    set(second_id Clang)
    set(second_program clang++)
    lroundf_find_tool(second_cxx ${second_program} clang)
    list(PREPEND second_flags --target=${gnu_triple})
    if(bare_metal)
      set(clang_includes ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
      list(FILTER clang_includes INCLUDE REGEX "/c\\+\\+/")
      list(TRANSFORM clang_includes PREPEND -isystem)
      list(APPEND second_flags -fshort-enums ${clang_includes})
    endif()
  else()
    set(second_compiler gcc)
    set(second_id GNU)
    set(second_program ${gnu_triple}-g++)
    if(bare_metal)
      lroundf_find_tool(second_cxx ${second_program} gcc-${gnu_triple})
    else()
      lroundf_find_tool(second_cxx ${second_program} g++-${gnu_triple})
    endif()
  endif()
endif()

# clang's driver brings no C++ library, linker or runtime for bare metal:
# the toolchain file gives it GCC's C++ headers, lld and GCC's
# multilib libgcc, and GCC's EABI (memcpy and memset, which the board's
# runtime defines, where the AEABI's __aeabi_memcpy4 would be called).  A
# program that takes a C++ header and libgcc's addition must build and link.
if(compiler STREQUAL clang AND bare_metal AND LROUNDF_TESTS)
  set(probe ${PROJECT_BINARY_DIR}/CMakeFiles/lroundf_probe)
  file(WRITE ${probe}.cpp "#include <cstdint>\nextern \"C\" double __aeabi_dadd(double, double);\n"
                          "extern \"C\" void _start() { __aeabi_dadd(1, std::uint8_t{2}); }\n")
  separate_arguments(link_flags UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${compiler_flags} ${link_flags} -fno-exceptions -nostdlib
                          ${probe}.cpp -lgcc -o ${probe} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    set(gcc "${gnu_triple}-gcc <flags>")
    set(headers "<the /c++/ and ${gnu_triple}/include directories that ${gcc} -E -v -x c++ /dev/null lists>")
    set(libgcc_dir "<the directory of ${gcc} -print-libgcc-file-name>")
    if(second_cxx)
      execute_process(COMMAND ${second_cxx} ${second_flags} -E -v -x c++ /dev/null ERROR_VARIABLE search)
      string(REGEX MATCHALL "\n [^\n]*(/c\\+\\+/|/${gnu_triple}/include)[^\n]*" dirs "${search}")
      list(TRANSFORM dirs STRIP)
      list(TRANSFORM dirs PREPEND "-isystem ")
      string(REPLACE ";" " " headers "${dirs}")
      execute_process(COMMAND ${second_cxx} ${second_flags} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      get_filename_component(libgcc_dir ${libgcc} DIRECTORY)
    endif()
    message(FATAL_ERROR "clang for ${gnu_triple} cannot build and link a program with these flags:\n${out}\n"
                        "It needs GCC's C++ headers (libstdc++-arm-none-eabi-dev), "
                        "lld (lld) and GCC's multilib libgcc (gcc-arm-none-eabi), given in the toolchain file:\n"
                        "  C++ flags: ${headers} -meabi gnu\n  C and assembler flags: -meabi gnu\n"
                        "  linker flags: -fuse-ld=lld -L${libgcc_dir}\n(docs/targets.md)")
  endif()
endif()

set(expected_undefined ${runtime_calls})
if(LROUNDF_PROFILE)
  list(APPEND expected_undefined ${profile_hook})
endif()

if(runtime_calls)
  set(arithmetic "calls ${runtime_calls}")
else()
  set(arithmetic "instructions")
endif()
if(bare_metal)
  set(runner "the board runner, board '${board}'")
else()
  set(runner "GoogleTest")
endif()
string(REPLACE ";" " " arithmetic "${arithmetic}")
message(STATUS "Target ${triple}: ${long_bits}-bit long, arithmetic by ${arithmetic}, tests on ${runner}")

# The same facts for the scripts that run this build's programs
# (bench/run-target), as shell assignments.  They read disassembly as GNU
# objdump prints it, which the target's binutils bring beside clang too.
find_program(target_objdump ${gnu_triple}-objdump NO_CACHE)
if(NOT target_objdump)
  set(target_objdump ${CMAKE_OBJDUMP})
endif()
# The libgcc the programs link: on bare metal clang knows none of its own,
# and GCC's multilib for the same flags is the one.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${compiler_flags} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${libgcc}" AND second_compiler STREQUAL gcc AND second_cxx)
  execute_process(COMMAND ${second_cxx} ${second_flags} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
string(REPLACE ";" " " flags_text "${compiler_flags}")
string(REPLACE ";" " " runtime_text "${runtime_calls}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/target.env CONTENT [=[
triple='@triple@'
compiler='@compiler@'
core='@target_core@'
float_abi='@float_abi@'
cxx='@CMAKE_CXX_COMPILER@'
cxx_flags='@flags_text@'
nm='@CMAKE_NM@'
objdump='@target_objdump@'
profile_hook='@profile_hook@'
runtime_calls='@runtime_text@'
libgcc='@libgcc@'
]=] @ONLY)
