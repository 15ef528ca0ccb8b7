# SPDX-License-Identifier: MIT
# One case of tests/foreign.cmake: writes its toolchain file in a fresh
# directory outside the tree, configures the project with it, and checks what
# the case must show.
cmake_minimum_required(VERSION 3.25)
string(RANDOM LENGTH 8 tag)
set(dir $ENV{TMPDIR})
if(NOT dir)
  set(dir /tmp)
endif()
string(REPLACE "/" "-" name ${CASE})
set(dir ${dir}/lroundf-foreign-${name}-${tag})
file(MAKE_DIRECTORY ${dir})
set(toolchain ${dir}/my-toolchain.cmake)
set(build ${dir}/build)

function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out}_rc ${rc} PARENT_SCOPE)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(must rc text what)
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE ${dir})
    message(FATAL_ERROR "${what} failed (${rc}):\n${text}")
  endif()
endfunction()

set(bare_metal [=[
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
]=])
# bare_metal_toolchain(<file> <C flags> <C++ flags> <LROUNDF_TARGET>)
function(bare_metal_toolchain file c_flags cxx_flags declared)
  file(WRITE ${file} "${bare_metal}set(CMAKE_C_FLAGS_INIT \"${c_flags}\")\nset(CMAKE_CXX_FLAGS_INIT \"${cxx_flags}\")\n"
                     "set(CMAKE_ASM_FLAGS_INIT \"${c_flags}\")\nset(LROUNDF_TARGET \"${declared}\")\n")
endfunction()

# Faults of the toolchain file or the declaration, which configure must stop
# on at once, naming the root cause.
# case | C flags | C++ flags | LROUNDF_TARGET, its items joined by commas |
#   what the output says, as one line, a regular expression (no semicolon)
# Flags "-": the host's compilers, no toolchain file, the declaration on the
# command line.
set(m3 "-mcpu=cortex-m3 -mthumb")
set(m33 "-mcpu=cortex-m33 -mthumb -mfloat-abi=hard -mfpu=fpv5-sp-d16")
set(m7 "-mcpu=cortex-m7 -mthumb -mfloat-abi=hard -mfpu=fpv5-d16")
set(soft_hard "-mcpu=cortex-m4 -mthumb -mfloat-abi=soft -mfloat-abi=hard -mfpu=fpv4-sp-d16")
set(refusals
  "no_multilib|${soft_hard}|${soft_hard}||No multilib of .* matches the flags"
  "board_empty|${m3}|${m3}|BOARD=|LROUNDF_TARGET: BOARD has no value"
  "board_twice|${m3}|${m3}|BOARD=mps2-an385,BOARD=lm3s811evb|LROUNDF_TARGET: BOARD is declared twice"
  "board_unknown|${m3}|${m3}|BOARD=mps2-an999|BOARD=mps2-an999 is not a board this project knows: add its row to [^ ]*/support/board/boards .*known boards: .* lm3s6965evb .* netduinoplus2 "
  "core_cannot_run|${m33}|${m33}|BOARD=microbit|BOARD=microbit's core, a cortex-m0, cannot run this build's code: it runs v6-M code, and the build is v8-M[.]main. it has no FPU, and the build uses a single-precision one. it has no DSP extension"
  "double_on_single|${m7}|${m7}|BOARD=mps2-an505|BOARD=mps2-an505's core, a cortex-m33, cannot run this build's code: its FPU is single precision, and the build's double[.]"
  "c_only|${m3}||BOARD=mps2-an385|The C and C[+][+] compilers target different things .* __ARM_ARCH_PROFILE: 77 for C, undefined for C[+][+]"
  "board_hosted|-|-|BOARD=microbit|BOARD=microbit declares the board of a bare-metal build, and [^ ]*linux[^ ]* has an operating system")

if(CASE STREQUAL refused)
  set(failures)
  foreach(refusal IN LISTS refusals)
    string(REPLACE "|" ";" fields "${refusal}")
    list(GET fields 0 name)
    list(GET fields 1 c_flags)
    list(GET fields 2 cxx_flags)
    list(GET fields 3 declared)
    list(GET fields 4 expected)
    string(REPLACE "," ";" declared "${declared}")
    if(c_flags STREQUAL "-")
      run(configured ${CMAKE_COMMAND} -S ${SOURCE} -B ${dir}/${name} "-DLROUNDF_TARGET=${declared}")
    else()
      bare_metal_toolchain(${dir}/${name}.cmake "${c_flags}" "${cxx_flags}" "${declared}")
      run(configured ${CMAKE_COMMAND} -S ${SOURCE} -B ${dir}/${name} -DCMAKE_TOOLCHAIN_FILE=${dir}/${name}.cmake)
    endif()
    # Each fault stops configure at once: one error, the root cause's.
    string(REGEX MATCHALL "CMake Error" errors "${configured}")
    list(LENGTH errors errors)
    string(REGEX REPLACE "[\n ]+" " " joined "${configured}")  # CMake wraps a message's lines
    if(configured_rc EQUAL 0 OR NOT errors EQUAL 1 OR NOT joined MATCHES "${expected}")
      string(APPEND failures "${name}: configure (${configured_rc}) did not stop with one error saying "
                             "'${expected}':\n${configured}\n")
    else()
      message(STATUS "${name}: configure stopped, saying so")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${dir})
  if(failures)
    message(FATAL_ERROR "${failures}")
  endif()
  return()
endif()

if(CASE STREQUAL bare_metal_no_board)
  bare_metal_toolchain(${toolchain} "${m3}" "${m3}" "")
elseif(CASE MATCHES "^board/(.*)$")
  # A board the project ships no preset for, declared alone.
  set(machine ${CMAKE_MATCH_1})
  if(machine STREQUAL netduinoplus2)
    set(flags "-mcpu=cortex-m4 -mthumb -mfloat-abi=hard -mfpu=fpv4-sp-d16")
  else()
    set(flags "${m3}")
  endif()
  bare_metal_toolchain(${toolchain} "${flags}" "${flags}" BOARD=${machine})
elseif(CASE STREQUAL linux_thumb2)
  file(WRITE ${toolchain} [=[
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mthumb -mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a -mthumb -mfloat-abi=soft")
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabi)
]=])
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()

# count_within_budgets reads the stack usage through the compile commands,
# which the presets export.
run(configured ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLROUNDF_PROFILE=ON "-DLROUNDF_WERROR=$ENV{CI}"
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
must("${configured_rc}" "${configured}" "configure")
run(built ${CMAKE_COMMAND} --build ${build} -j ${JOBS})
must("${built_rc}" "${built}" "build")

if(CASE STREQUAL bare_metal_no_board)
  # Outside CI an unmet need is a skip; the run passes, and says what to declare.
  run(tested ${CMAKE_COMMAND} -E env --unset=CI ${CMAKE_CTEST_COMMAND} --test-dir ${build} -j ${JOBS}
      --output-on-failure -V)
  must("${tested_rc}" "${tested}" "ctest")
  foreach(test object_symbols table sweep/to_nearest/0x00000000 call_sequence consumer)
    if(NOT tested MATCHES "Test *#[0-9]+: ${test} [.]")
      file(REMOVE_RECURSE ${dir})
      message(FATAL_ERROR "no test ${test} in:\n${tested}")
    endif()
  endforeach()
  if(NOT tested MATCHES "SKIPPED: nothing runs arm-none-eabi programs here: declare LROUNDF_TARGET BOARD=")
    file(REMOVE_RECURSE ${dir})
    message(FATAL_ERROR "the board tests did not name the board to declare:\n${tested}")
  endif()
  string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${tested}")
  message(STATUS "${summary}; the board's tests ask for BOARD")
elseif(CASE MATCHES "^board/")
  # The quick tier on the declared board, where an unmet need fails.
  run(tested ${CMAKE_COMMAND} -E env CI=1 ${CMAKE_CTEST_COMMAND} --test-dir ${build} -j ${JOBS} -L quick
      --output-on-failure)
  must("${tested_rc}" "${tested}" "ctest -L quick")
  string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${tested}")
  message(STATUS "${summary}, on ${machine}")
else()
  run(tested ${CMAKE_CTEST_COMMAND} --test-dir ${build} -j ${JOBS} --output-on-failure)
  must("${tested_rc}" "${tested}" "ctest")
  string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${tested}")
  message(STATUS "${summary}")
endif()
file(REMOVE_RECURSE ${dir})
