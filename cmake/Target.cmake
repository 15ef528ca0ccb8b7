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
function(lroundf_check_names)
  get_cmake_property(names VARIABLES)
  list(FILTER names INCLUDE REGEX "^LROUNDF_")
  set(known LROUNDF_TARGET LROUNDF_PROFILE LROUNDF_TESTS LROUNDF_INSTALL LROUNDF_MATRIX LROUNDF_LINT
            LROUNDF_WERROR LROUNDF_SWEEP_SCOPE LROUNDF_CLANG_SWEEP_SCOPE)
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
                __x86_64__ __ARM_ARCH_6M__ __ARM_ARCH_7M__ __ARM_ARCH_7EM__ __ARM_ARCH_8M_BASE__
                __ARM_ARCH_8M_MAIN__ __ARM_ARCH_8_1M_MAIN__ __ARM_FEATURE_DSP)
    lroundf_macro(value ${macro} "${CXX_macros}")
    set(macro_${macro} "${value}" PARENT_SCOPE)
  endforeach()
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
  if(NOT macro___ARM_ARCH_PROFILE EQUAL 77 AND LROUNDF_TESTS)  # 'M'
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

# The cross gprof, where the profiler writes a profile: a hosted target.
set(gprof)
if(LROUNDF_PROFILE AND NOT bare_metal)
  lroundf_find_tool(gprof ${triple}-gprof binutils-${triple})
endif()

# How clang compiles the same module: the same target and flags, "-meabi gnu"
# for the GNU profiler's entry hook.  clang warns that it has no rounding
# modes to honour on ARM; the tests prove what it does.  On bare metal its
# driver drops a plain -pg (the front end takes it), and it has no C++ library
# of its own, so it takes GCC's headers and GCC's enum size, so that its object
# links beside GCC's code.
set(clang_flags)
set(clang_profile_flags)
if(arm_eabi)
  set(clang_flags --target=${triple} ${compiler_flags} -meabi gnu -Wno-unsupported-floating-point-opt)
  # GCC's -mfpu=auto, the FPU that -mcpu names, is what clang does without an
  # -mfpu, and a word it refuses.
  list(REMOVE_ITEM clang_flags -mfpu=auto)
  if(bare_metal)
    set(clang_profile_flags -Xclang -pg)
    set(clang_includes ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    list(FILTER clang_includes INCLUDE REGEX "/c\\+\\+/")
    list(TRANSFORM clang_includes PREPEND -isystem)
    list(APPEND clang_flags -fshort-enums ${clang_includes})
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
# (bench/run-target), as shell assignments.
string(REPLACE ";" " " flags_text "${compiler_flags}")
string(REPLACE ";" " " runtime_text "${runtime_calls}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/target.env CONTENT [=[
triple='@triple@'
cxx='@CMAKE_CXX_COMPILER@'
cxx_flags='@flags_text@'
nm='@CMAKE_NM@'
objdump='@CMAKE_OBJDUMP@'
profile_hook='@profile_hook@'
runtime_calls='@runtime_text@'
]=] @ONLY)
