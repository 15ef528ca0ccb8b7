# SPDX-License-Identifier: MIT
# What the tests and the bench need of the target's own toolchain, found
# once (cmake/Target.cmake includes it, with the target's GNU triple known):
# its binutils, the libgcc its programs link, on a hosted target gprof, and
# under qemu-arm the CPU it emulates.  Nothing else looks them up; the rest
# of the build reads lroundf_nm, lroundf_objdump, lroundf_objcopy,
# lroundf_readelf, lroundf_libgcc, lroundf_gprof and lroundf_emulator_cpu,
# and lroundf.target.json holds them for the scripts.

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

# The CPU qemu-arm runs an ARM Linux build's programs on: the oldest that
# runs the module's code, as its ELF attributes say, so that an instruction
# its architecture lacks traps under the tests.  qemu-arm's default, `any`,
# has every one.  A row per CPU, oldest first: the newest Tag_CPU_arch whose
# code it runs, whether it has the integer divide of v7-A's extension
# (Tag_DIV_use "Allowed in v7-A with integer division extension"), and the
# newest Tag_FP_arch, each in its order below ("none": no Tag_FP_arch); and
# an instruction of a later architecture that it lacks, with its ARM
# encoding, which tests/emulator shows trapping there.  None is older than
# arm926: the ports' C libraries are ARMv5TE.
set(lroundf_emulator_cpus
  # CPU       | Tag_CPU_arch | divide | Tag_FP_arch | a later instruction it lacks              | encoding
  "arm926     | v5TEJ        | no     | VFPv2       | rev r0, r0 (ARMv6)                        | 0xe6bf0f30"
  "arm1136-r2 | v6           | no     | VFPv2       | movw r0, #0 (ARMv6T2)                     | 0xe3000000"
  "arm1136    | v6K          | no     | VFPv2       | movw r0, #0 (ARMv6T2)                     | 0xe3000000"
  "arm1176    | v6KZ         | no     | VFPv2       | movw r0, #0 (ARMv6T2)                     | 0xe3000000"
  "cortex-a8  | v7           | no     | VFPv3       | sdiv r0, r0, r0 (v7-A's divide extension) | 0xe710f010"
  "cortex-a7  | v7           | yes    | VFPv4       | lda r0, [sp] (ARMv8)                      | 0xe19d0c9f")

# lroundf_emulator_row(<row> <prefix>): the row's fields as <prefix>_cpu,
# _arch, _divide, _fp, _later and _encoding.
function(lroundf_emulator_row row prefix)
  foreach(name cpu arch divide fp later encoding)
    lroundf_table_field(value row)
    set(${prefix}_${name} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()
set(lroundf_emulator_tags Tag_CPU_arch Tag_DIV_use Tag_FP_arch)
set(lroundf_emulator_arch_order v4 v4T v5T v5TE v5TEJ v6 v6K v6KZ v6T2 v7)
set(lroundf_emulator_fp_order none VFPv1 VFPv2 VFPv3-D16 VFPv3 VFPv4-D16 VFPv4)

# lroundf_emulator_cpu(): where the programs run under qemu-arm, the CPU they
# run on, lroundf_emulator_cpu, and whence, lroundf_emulator_cpu_from:
# "declared", the user's own, which CMAKE_CROSSCOMPILING_EMULATOR names
# (-cpu, or QEMU_CPU= through env) and keeps; or "attributes", the table's
# for the lroundf_emulator_tags of the module's source compiled with the
# build's flags (lroundf_emulator_probe, the object), which the emulator is
# then given as -cpu <name>.  Both are empty on other targets.
# A qemu-arm not found is lroundf_emulator_unmet, in a missing tool's words.
function(lroundf_emulator_cpu)
  set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  set(lroundf_emulator_cpu "" PARENT_SCOPE)
  set(lroundf_emulator_cpu_from "" PARENT_SCOPE)
  set(lroundf_emulator_unmet "" PARENT_SCOPE)
  set(at -1)
  set(declared "")
  set(i 0)
  foreach(word IN LISTS emulator)
    get_filename_component(name "${word}" NAME)
    if(at EQUAL -1 AND word MATCHES "^QEMU_CPU=(.+)$")
      set(declared ${CMAKE_MATCH_1})
    elseif(at EQUAL -1 AND name MATCHES "^qemu-arm(-static)?$")
      set(at ${i})
    elseif(NOT at EQUAL -1 AND word MATCHES "^--?cpu$")
      math(EXPR next "${i} + 1")
      list(GET emulator ${next} declared)
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  if(NOT lroundf_arm_eabi OR lroundf_bare_metal OR at EQUAL -1)
    return()
  endif()
  if(NOT declared STREQUAL "")
    set(lroundf_emulator_cpu ${declared} PARENT_SCOPE)
    set(lroundf_emulator_cpu_from declared PARENT_SCOPE)
    return()
  endif()
  list(GET emulator ${at} qemu)
  find_program(qemu_path ${qemu} NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
  if(NOT qemu_path)
    set(lroundf_emulator_unmet "${qemu} not found; the Debian package qemu-user brings it" PARENT_SCOPE)
    return()
  endif()

  set(probe ${PROJECT_BINARY_DIR}/CMakeFiles/lroundf_cpu_probe.o)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${lroundf_compiler_flags} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION}
                          -I${PROJECT_SOURCE_DIR}/include -I${PROJECT_SOURCE_DIR}/src
                          -c ${PROJECT_SOURCE_DIR}/src/lroundf.cpp -o ${probe}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} cannot compile src/lroundf.cpp with the build's flags, "
                        "whose ELF attributes choose the CPU ${qemu} emulates: ${out}")
  endif()
  if(NOT lroundf_readelf)
    message(FATAL_ERROR "No readelf reads the ELF attributes that choose the CPU ${qemu} emulates: the Debian "
                        "package binutils-${lroundf_gnu_triple} brings ${lroundf_gnu_triple}-readelf")
  endif()
  execute_process(COMMAND ${lroundf_readelf} -A ${probe} OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "${lroundf_readelf} -A ${probe} failed: ${out}")
  endif()
  set(attributes)
  foreach(tag IN LISTS lroundf_emulator_tags)
    set(${tag} none)
    if(out MATCHES "${tag}: ([^\n]*)")
      string(STRIP "${CMAKE_MATCH_1}" ${tag})
    endif()
    list(APPEND attributes "${tag}=${${tag}}")
  endforeach()
  set(divide no)
  if(Tag_DIV_use MATCHES "integer division extension")
    set(divide yes)
  endif()
  list(FIND lroundf_emulator_arch_order "${Tag_CPU_arch}" arch_needed)
  list(FIND lroundf_emulator_fp_order "${Tag_FP_arch}" fp_needed)

  execute_process(COMMAND ${qemu_path} -cpu help OUTPUT_VARIABLE help RESULT_VARIABLE rc ERROR_VARIABLE help)
  string(REGEX MATCHALL "\n  [^ \n]+" known "${help}")
  list(TRANSFORM known STRIP)
  set(absent)
  set(cpu "")
  set(rows ${lroundf_emulator_cpus})
  while(rows AND cpu STREQUAL "")
    list(POP_FRONT rows row)
    lroundf_emulator_row("${row}" row)
    list(FIND lroundf_emulator_arch_order ${row_arch} arch_runs)
    list(FIND lroundf_emulator_fp_order ${row_fp} fp_runs)
    if(arch_needed EQUAL -1 OR fp_needed EQUAL -1 OR arch_runs LESS arch_needed OR fp_runs LESS fp_needed
       OR (divide AND NOT row_divide))
      continue()
    elseif(NOT row_cpu IN_LIST known)
      list(APPEND absent ${row_cpu})
    else()
      set(cpu ${row_cpu})
    endif()
  endwhile()
  if(cpu STREQUAL "")
    list(JOIN attributes ", " said)
    string(REPLACE "=" ": " said "${said}")
    if(absent)
      list(JOIN absent " " absent)
      set(why "the CPUs of cmake/TargetTools.cmake that run it, ${absent}, are not among `${qemu_path} -cpu help`'s")
    else()
      set(why "no CPU of cmake/TargetTools.cmake (lroundf_emulator_cpus) runs it")
    endif()
    message(FATAL_ERROR "qemu-arm has no CPU for this build's code, whose ELF attributes are ${said} "
                        "(readelf -A of src/lroundf.cpp compiled with the build's flags): ${why}. Add the row of "
                        "one that does, or declare one in CMAKE_CROSSCOMPILING_EMULATOR (-cpu <name>).")
  endif()
  math(EXPR at "${at} + 1")
  list(INSERT emulator ${at} -cpu ${cpu})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator} PARENT_SCOPE)
  set(lroundf_emulator_cpu ${cpu} PARENT_SCOPE)
  set(lroundf_emulator_cpu_from attributes PARENT_SCOPE)
  set(lroundf_emulator_probe ${probe} PARENT_SCOPE)
endfunction()
lroundf_emulator_cpu()
