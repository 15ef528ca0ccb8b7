# SPDX-License-Identifier: MIT
# What the build targets, asked of the C++ compiler itself with the build's
# own flags, and the one thing it cannot tell: the board a bare-metal program
# runs on.  Any toolchain file serves; nothing is looked up by its name.
# What it hands the rest of the build is named lroundf_* (lroundf_bare_metal,
# lroundf_macro___ARM_FP, ...); what the tests expect of the object follows
# from those in tests/expect.cmake.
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
                __x86_64__ __ARM_NEON __ARM_VFPV3__ __ARM_VFPV4__ __ARM_FPV5__ __ARM_ARCH_6M__
                __ARM_ARCH_7M__ __ARM_ARCH_7EM__ __ARM_ARCH_8M_BASE__ __ARM_ARCH_8M_MAIN__ __ARM_ARCH_8_1M_MAIN__
                __ARM_FEATURE_DSP)
    lroundf_macro(value ${macro} "${CXX_macros}")
    set(lroundf_macro_${macro} "${value}" PARENT_SCOPE)
  endforeach()
  # The architecture, as the one __ARM_ARCH_<name>__ names it: 7A, 7EM, 8M_MAIN, 8_1M_MAIN, 5TE.
  set(architecture "")
  if(CXX_macros MATCHES "#define __ARM_ARCH_([0-9][0-9A-Z_]*)__ ")
    set(architecture ${CMAKE_MATCH_1})
  endif()
  set(lroundf_macro_architecture "${architecture}" PARENT_SCOPE)
  set(lroundf_compiler_flags ${CXX_flags} PARENT_SCOPE)
  set(lroundf_triple ${triple} PARENT_SCOPE)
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

lroundf_declared(declared)
lroundf_ask_compiler()
# The root cause first: flags given to C alone make the C++ compiler's
# answers, which every check below reads, wrong.
lroundf_check_languages()

math(EXPR lroundf_long_bits "${lroundf_macro___SIZEOF_LONG__} * 8")
set(lroundf_arm_eabi OFF)
if(NOT lroundf_macro___ARM_EABI__ STREQUAL "")
  set(lroundf_arm_eabi ON)
endif()
# Bare metal: no operating system in the triple (arm-none-eabi), the checks'
# runner on a board, and no GoogleTest.
set(lroundf_bare_metal OFF)
if(lroundf_triple MATCHES "-none-|-elf$|-eabi$|-eabihf$" AND NOT lroundf_triple MATCHES "linux")
  set(lroundf_bare_metal ON)
endif()

# A double-precision FPU (bit 3 of __ARM_FP) does the widening, addition and
# narrowing itself; otherwise they are the runtime's EABI routines, also under
# the hard-float convention of a single-precision FPU.  SSE2 does them inline.
set(lroundf_double_fpu OFF)
set(lroundf_runtime_calls)
set(lroundf_thumb1 OFF)
set(lroundf_passthrough_hook)
set(lroundf_recording_hook)
if(lroundf_arm_eabi)
  if(NOT lroundf_macro___ARM_FP STREQUAL "")
    math(EXPR dp "${lroundf_macro___ARM_FP} & 8")
    if(dp)
      set(lroundf_double_fpu ON)
    endif()
    unset(dp)
  endif()
  if(NOT lroundf_double_fpu)
    set(lroundf_runtime_calls __aeabi_f2d __aeabi_dadd __aeabi_d2f)
  endif()
  # GCC's -pg calls it as "push {lr}; bl __gnu_mcount_nc".
  set(lroundf_profile_hook __gnu_mcount_nc)
  # Thumb-1 has no "pop {lr}": the Cortex-M0 and M0+ need a hook of their own,
  # which runs in any Thumb code and so also records there.
  if(NOT lroundf_macro___thumb__ STREQUAL "" AND lroundf_macro___thumb2__ STREQUAL "")
    set(lroundf_thumb1 ON)
  endif()
  if(lroundf_thumb1)
    set(lroundf_passthrough_hook ${PROJECT_SOURCE_DIR}/support/arm/thumb1_hook.S)
  else()
    set(lroundf_passthrough_hook ${PROJECT_SOURCE_DIR}/support/arm/passthrough_hook.S)
  endif()
  if(NOT lroundf_macro___thumb__ STREQUAL "")
    set(lroundf_recording_hook ${PROJECT_SOURCE_DIR}/support/arm/thumb1_hook.S)
  else()
    set(lroundf_recording_hook ${PROJECT_SOURCE_DIR}/support/arm/recording_hook.S)
  endif()
elseif(lroundf_macro___x86_64__)
  # -pg's entry hook is mcount.
  set(lroundf_profile_hook mcount)
elseif(LROUNDF_TESTS)
  message(FATAL_ERROR "The tests know 32-bit ARM EABI and x86-64 targets, and ${lroundf_triple} is neither; "
                      "-DLROUNDF_TESTS=OFF builds the module alone")
endif()

set(lroundf_board "${declared_BOARD}")
unset(declared_BOARD)
if(NOT lroundf_board STREQUAL "")
  if(NOT lroundf_bare_metal)
    message(FATAL_ERROR "LROUNDF_TARGET: BOARD=${lroundf_board} declares the board of a bare-metal build, and "
                        "${lroundf_triple} has an operating system: its programs run under "
                        "CMAKE_CROSSCOMPILING_EMULATOR")
  endif()
  include(${PROJECT_SOURCE_DIR}/support/board/boards.cmake)
  lroundf_board_row(${lroundf_board} lroundf_board)
endif()
if(lroundf_bare_metal)
  if(NOT lroundf_macro___ARM_ARCH_PROFILE MATCHES "^(77|'M')$" AND LROUNDF_TESTS)  # GCC's 'M', and clang's
    message(FATAL_ERROR "The board runner starts M-profile cores, and ${lroundf_triple} ${lroundf_compiler_flags} "
                        "is not one; -DLROUNDF_TESTS=OFF builds the module alone")
  endif()
  # Hard-float or Thumb flags that no multilib matches give the default,
  # ARM-state soft-float libgcc, which links without a word and faults on the
  # board.
  if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND (lroundf_macro___thumb__ OR lroundf_macro___ARM_PCS_VFP))
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${lroundf_compiler_flags} -print-multi-directory
                    OUTPUT_VARIABLE multilib OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(multilib STREQUAL ".")
      message(FATAL_ERROR "No multilib of ${CMAKE_CXX_COMPILER} matches the flags '${CMAKE_CXX_FLAGS}' "
                          "(-print-multi-directory prints '.'): its libgcc would be ARM-state soft float. "
                          "Give -mcpu, -mthumb, -mfloat-abi and -mfpu as one of `-print-multi-lib` lists.")
    endif()
    unset(multilib)
  endif()
  if(NOT lroundf_board STREQUAL "")
    lroundf_check_board()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/qemu-board ${lroundf_board})
    lroundf_board_qemu(${lroundf_board} ${lroundf_board_qemu} lroundf_board_unmet)
  endif()
endif()

# Where the build's programs can run: here, or through the emulator.  Where
# they cannot, lroundf_run_unmet says why and what would bring it, and every
# test that runs one reports itself skipped with it (tests/CMakeLists.txt):
# no board or emulator declared, or an emulator that cannot run the board.
set(lroundf_runs_programs ON)
set(lroundf_run_unmet "")
if(NOT "${lroundf_board_unmet}" STREQUAL "")
  set(lroundf_run_unmet "${lroundf_board_unmet}")
  message(WARNING "LROUNDF_TARGET: BOARD=${lroundf_board}: ${lroundf_board_unmet}. The build builds its programs, "
                  "and every test that would run one on the board reports itself skipped, or fails under CI.")
elseif(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  if(lroundf_bare_metal)
    set(lroundf_run_unmet "nothing runs ${lroundf_triple} programs here: declare LROUNDF_TARGET BOARD=<qemu-system-arm machine>")
  else()
    set(lroundf_run_unmet "nothing runs ${lroundf_triple} programs here: declare CMAKE_CROSSCOMPILING_EMULATOR")
  endif()
endif()
if(NOT lroundf_run_unmet STREQUAL "")
  set(lroundf_runs_programs OFF)
endif()

# The compiler's identity: the budgets are kept per compiler, and the second
# compiler's object (cmake/Module.cmake) is the other one's.
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  set(lroundf_compiler gcc)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(lroundf_compiler clang)
else()
  string(TOLOWER "${CMAKE_CXX_COMPILER_ID}" lroundf_compiler)
endif()
# The hooks are assembled for the C++ compiler's target: a toolchain file that
# gives clang its target for C and C++ alone leaves the assembler on the host's.
if(CMAKE_ASM_COMPILER_ID MATCHES "Clang" AND NOT CMAKE_ASM_COMPILER_TARGET AND CMAKE_CXX_COMPILER_TARGET)
  set(CMAKE_ASM_COMPILER_TARGET ${CMAKE_CXX_COMPILER_TARGET})
endif()

# Debian's binutils and GCC prefix for the target, whatever the compiler's
# spelling of its triple (clang's arm-unknown-linux-gnueabihf, armv7-,
# thumbv7-): on ARM Linux, the float ABI the compiler reports.
if(lroundf_arm_eabi AND lroundf_bare_metal)
  set(lroundf_gnu_triple arm-none-eabi)
elseif(lroundf_arm_eabi AND lroundf_macro___ARM_PCS_VFP)
  set(lroundf_gnu_triple arm-linux-gnueabihf)
elseif(lroundf_arm_eabi)
  set(lroundf_gnu_triple arm-linux-gnueabi)
elseif(lroundf_macro___x86_64__)
  set(lroundf_gnu_triple x86_64-linux-gnu)
else()
  set(lroundf_gnu_triple ${lroundf_triple})
endif()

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

# What the compiler targets, in words both compilers take: the core (-mcpu)
# or else the architecture, the FPU where no core implies it, and the float
# ABI.  GCC says so itself (-Q --help=target); clang cannot, so its core and
# FPU are its flags', and the rest its macros'.
function(lroundf_target_words)
  set(cpu "")
  set(arch "")
  set(fpu "")
  set(float_abi "")
  if(lroundf_arm_eabi)
    set(float_abi soft)
    if(lroundf_macro___ARM_PCS_VFP)
      set(float_abi hard)
    elseif(NOT lroundf_macro___ARM_FP STREQUAL "")
      set(float_abi softfp)
    endif()
    if(lroundf_compiler STREQUAL gcc)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${lroundf_compiler_flags} -Q --help=target
                      OUTPUT_VARIABLE options)
      foreach(option cpu arch fpu)
        if(options MATCHES "\n[ \t]+-m${option}=[ \t]+([^ \t\n]+)\n")
          set(${option} ${CMAKE_MATCH_1})
        endif()
      endforeach()
    else()
      foreach(flag IN LISTS lroundf_compiler_flags)
        if(flag MATCHES "^-m(cpu|fpu)=(.+)$")
          set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
        endif()
      endforeach()
      # __ARM_ARCH_7EM__ is armv7e-m, __ARM_ARCH_8_1M_MAIN__ armv8.1-m.main.
      string(TOLOWER "${lroundf_macro_architecture}" arch)
      string(REPLACE "_" "." arch "${arch}")
      string(REGEX REPLACE "^([0-9.]+[a-z]*)([amr])($|\\.)" "\\1-\\2\\3" arch "${arch}")
      set(arch armv${arch})
      if(fpu STREQUAL "" AND cpu STREQUAL "" AND NOT lroundf_macro___ARM_FP STREQUAL "")
        # The FPU the macros name, with 16 double registers but beside NEON.
        if(lroundf_macro___ARM_FPV5__)
          set(fpus fpv5-d16 fpv5-sp-d16 neon-fp-armv8)
        elseif(lroundf_macro___ARM_VFPV4__)
          set(fpus vfpv4-d16 fpv4-sp-d16 neon-vfpv4)
        elseif(lroundf_macro___ARM_VFPV3__)
          set(fpus vfpv3-d16 vfpv3xd neon)
        else()
          set(fpus vfpv2 vfpv2 vfpv2)
        endif()
        if(lroundf_macro___ARM_NEON)
          list(GET fpus 2 fpu)
        elseif(lroundf_double_fpu)
          list(GET fpus 0 fpu)
        else()
          list(GET fpus 1 fpu)
        endif()
      endif()
    endif()
    # GCC's -mfpu=auto, the FPU that -mcpu or -march names, is what clang does
    # without an -mfpu, and a word it refuses.
    if(fpu STREQUAL "auto")
      set(fpu "")
    endif()
  endif()
  set(lroundf_target_cpu "${cpu}" PARENT_SCOPE)
  set(lroundf_target_arch "${arch}" PARENT_SCOPE)
  set(lroundf_target_fpu "${fpu}" PARENT_SCOPE)
  set(lroundf_float_abi "${float_abi}" PARENT_SCOPE)
  # The core the budgets are kept for (bench/budgets).
  if(NOT cpu)
    set(cpu ${arch})
  endif()
  set(lroundf_target_core "${cpu}" PARENT_SCOPE)
endfunction()
lroundf_target_words()

# The cross gprof, where the profiler writes a profile: a hosted target.
set(lroundf_gprof)
if(LROUNDF_PROFILE AND NOT lroundf_bare_metal)
  string(REPLACE "_" "-" binutils binutils-${lroundf_gnu_triple})
  lroundf_find_tool(lroundf_gprof ${lroundf_gnu_triple}-gprof ${binutils})
  unset(binutils)
endif()

if(lroundf_runtime_calls)
  set(arithmetic "calls ${lroundf_runtime_calls}")
else()
  set(arithmetic "instructions")
endif()
if(lroundf_bare_metal AND lroundf_board STREQUAL "")
  string(CONCAT runner "a board, and no board is declared: declare LROUNDF_TARGET "
                      "BOARD=<qemu-system-arm machine> (support/board/boards) for them to run")
elseif(lroundf_bare_metal AND NOT "${lroundf_board_unmet}" STREQUAL "")
  set(runner "board ${lroundf_board}, which they cannot run on (the warning above)")
elseif(lroundf_bare_metal)
  set(runner "board ${lroundf_board}")
else()
  set(runner "the operating system")
endif()
string(REPLACE ";" " " arithmetic "${arithmetic}")
message(STATUS "Target ${lroundf_triple}: ${lroundf_long_bits}-bit long, arithmetic by ${arithmetic}, tests on ${runner}")
unset(arithmetic)
unset(runner)
