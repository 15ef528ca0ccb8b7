# SPDX-License-Identifier: MIT
# Asking the compiler, with the build's own flags, what it targets
# (cmake/Target.cmake asks, once, and hands the answers on as lroundf_*), and
# how it lays out the input's classes (cmake/Facts.cmake asks, last).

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

# The classes of the input as the build's compiler lays them out, asked of
# cmake/classes.cpp compiled with the build's flags: lroundf_classes, their
# NAME=WORD items in order, each WORD the word of |x| the class begins at.
function(lroundf_ask_classes)
  set(object ${PROJECT_BINARY_DIR}/CMakeFiles/lroundf_classes.o)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${lroundf_compiler_flags} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION}
                          -I${PROJECT_SOURCE_DIR}/src
                          -c ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/classes.cpp -o ${object}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} cannot compile cmake/classes.cpp with the build's flags: ${out}")
  endif()
  file(STRINGS ${object} lines REGEX "lroundf classes:")
  if(NOT lines MATCHES "lroundf classes:(( [a-z]+=0x[0-9a-f]+)+)")
    message(FATAL_ERROR "${object} holds no line of the classes")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" classes)
  string(REPLACE " " ";" classes "${classes}")
  set(lroundf_classes ${classes} PARENT_SCOPE)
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
