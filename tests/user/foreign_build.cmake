# SPDX-License-Identifier: MIT
# One case of foreign/ (CMakeLists.txt): writes its toolchain file in a fresh
# directory outside the tree, configures the project with it, and checks what
# the case must show.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
string(RANDOM LENGTH 8 tag)
set(WORKDIR $ENV{TMPDIR})
if(NOT WORKDIR)
  set(WORKDIR /tmp)
endif()
string(REPLACE "/" "-" name ${CASE})
set(WORKDIR ${WORKDIR}/lroundf-foreign-${name}-${tag})
file(MAKE_DIRECTORY ${WORKDIR})
set(toolchain ${WORKDIR}/my-toolchain.cmake)
set(build ${WORKDIR}/build)
# The tier the case runs: the whole suite, or with TIER=quick the quick one.
set(tier)
if(TIER)
  set(tier -L ${TIER})
endif()

set(gcc_compilers [=[
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
]=])
# clang for bare metal, given nothing of what its driver lacks there, and its
# target for C and C++ alone: the assembler's is the build's to find.
set(clang_compilers [=[
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET arm-none-eabi)
set(CMAKE_CXX_COMPILER_TARGET arm-none-eabi)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
]=])
# bare_metal_toolchain(<file> <C flags> <C++ flags> <LROUNDF_TARGET> [clang])
function(bare_metal_toolchain file c_flags cxx_flags declared)
  set(compilers "${gcc_compilers}")
  if(ARGC GREATER 4 AND ARGV4 STREQUAL clang)
    set(compilers "${clang_compilers}")
  endif()
  file(WRITE ${file} "${compilers}set(CMAKE_C_FLAGS_INIT \"${c_flags}\")\nset(CMAKE_CXX_FLAGS_INIT \"${cxx_flags}\")\n"
                     "set(CMAKE_ASM_FLAGS_INIT \"${c_flags}\")\nset(LROUNDF_TARGET \"${declared}\")\n")
endfunction()

# Faults of the toolchain file or the declaration, which configure must stop
# on at once, naming the root cause, and with nothing but its messages; and
# flags that agree, which it must go through, so that a refusal above is its
# fault's.
# case | compilers | C flags | C++ flags | LROUNDF_TARGET in the toolchain file |
#   LROUNDF_TARGET on the command line | what the output says, as one line, a
#   regular expression (no semicolon); empty where configure goes through
# LROUNDF_TARGET's items are joined by commas.  Compilers: gcc or clang for
# arm-none-eabi, or "-", the host's, with no toolchain file.
set(m3 "-mcpu=cortex-m3 -mthumb")
set(m33 "-mcpu=cortex-m33 -mthumb -mfloat-abi=hard -mfpu=fpv5-sp-d16")
set(m7 "-mcpu=cortex-m7 -mthumb -mfloat-abi=hard -mfpu=fpv5-d16")
set(soft_hard "-mcpu=cortex-m4 -mthumb -mfloat-abi=soft -mfloat-abi=hard -mfpu=fpv4-sp-d16")
set(refusals
  "no_multilib|gcc|${soft_hard}|${soft_hard}|||No multilib of .* matches the flags"
  "board_empty|gcc|${m3}|${m3}|BOARD=||LROUNDF_TARGET: BOARD has no value"
  "board_twice|gcc|${m3}|${m3}|BOARD=mps2-an385,BOARD=lm3s811evb||LROUNDF_TARGET: BOARD is declared twice"
  "board_two_places|gcc|${m3}|${m3}|BOARD=stm32vldiscovery|BOARD=lm3s811evb|LROUNDF_TARGET: BOARD is declared twice, BOARD=stm32vldiscovery in the toolchain file [^ ]*/board_two_places[.]cmake and BOARD=lm3s811evb in the cache "
  "key_misspelt_beside_board|gcc|${m3}|${m3}|BOARD=stm32vldiscovery|BORD=microbit|LROUNDF_TARGET: unknown key 'BORD' in BORD=microbit, in the cache "
  "board_unknown|gcc|${m3}|${m3}|BOARD=mps2-an999||BOARD=mps2-an999 is not a board this project knows: add its row to [^ ]*/support/board/boards .*known boards: .* lm3s6965evb .* netduinoplus2 "
  "board_case|gcc|${m3}|${m3}|BOARD=MPS2-AN385||BOARD=MPS2-AN385 is not a board this project knows: did you mean mps2-an385[?] Call Stack"
  "core_cannot_run|gcc|${m33}|${m33}|BOARD=microbit||BOARD=microbit's core, a cortex-m0, cannot run this build's code: it runs v6-M code, and the build is v8-M[.]main. it has no FPU, and the build uses a single-precision one. it has no DSP extension"
  "double_on_single|gcc|${m7}|${m7}|BOARD=mps2-an505||BOARD=mps2-an505's core, a cortex-m33, cannot run this build's code: its FPU is single precision, and the build's double[.]"
  "c_only|gcc|${m3}||BOARD=mps2-an385||The C and C[+][+] compilers target different things .* __ARM_ARCH_PROFILE: 77 for C, undefined for C[+][+] .*__thumb__: 1 for C, undefined for C[+][+] .* CMAKE_CXX_FLAGS_INIT"
  "float_abi|gcc|-mcpu=cortex-m4 -mthumb -mfloat-abi=hard -mfpu=fpv4-sp-d16|-mcpu=cortex-m4 -mthumb|||The C and C[+][+] compilers target different things .* __ARM_PCS_VFP: 1 for C, undefined for C[+][+] .* CMAKE_CXX_FLAGS_INIT"
  "profile|gcc|${m3}|-mcpu=cortex-a7 -mthumb|||The C and C[+][+] compilers target different things .* __ARM_ARCH_PROFILE: 77 for C, 65 for C[+][+] .* CMAKE_CXX_FLAGS_INIT"
  "same|gcc|${m3}|${m3}|||"
  "clang_cannot_link|clang|${m3}|${m3}|||clang for arm-none-eabi cannot build and link a program with these flags: .* C[+][+] flags: -isystem [^ ]*/c[+][+]/"
  "board_hosted|-||||BOARD=microbit|BOARD=microbit declares the board of a bare-metal build, and [^ ]*linux[^ ]* has an operating system")

if(CASE STREQUAL refused)
  set(failures)
  foreach(refusal IN LISTS refusals)
    fields("${refusal}" name compilers c_flags cxx_flags declared given expected)
    string(REPLACE "," ";" declared "${declared}")
    string(REPLACE "," ";" given "${given}")
    set(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORKDIR}/${name})
    if(NOT given STREQUAL "")
      list(APPEND configure "-DLROUNDF_TARGET=${given}")
    endif()
    if(NOT compilers STREQUAL "-")
      bare_metal_toolchain(${WORKDIR}/${name}.cmake "${c_flags}" "${cxx_flags}" "${declared}" ${compilers})
      list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${WORKDIR}/${name}.cmake)
    endif()
    run(STATUS rc ${configure})
    # Each fault stops configure at once: one error, the root cause's, and
    # nothing a tool configure ran printed beside it (a preprocessor's line
    # markers, say).
    string(REGEX MATCHALL "CMake Error" errors "${out}")
    list(LENGTH errors errors)
    string(REGEX REPLACE "[\n ]+" " " joined "${out}")  # CMake wraps a message's lines
    if(expected STREQUAL "")
      if(NOT rc EQUAL 0 OR NOT errors EQUAL 0)
        string(APPEND failures "${name}: configure (${rc}) did not go through where nothing is at fault:\n${out}\n")
      else()
        message(STATUS "${name}: configure went through")
      endif()
    elseif(rc EQUAL 0 OR NOT errors EQUAL 1 OR NOT joined MATCHES "${expected}")
      string(APPEND failures "${name}: configure (${rc}) did not stop with one error saying "
                             "'${expected}':\n${out}\n")
    elseif("\n${out}" MATCHES "\n(# [0-9]+ \"[^\n]*)")
      string(APPEND failures "${name}: configure printed '${CMAKE_MATCH_1}' beside its error:\n${out}\n")
    else()
      message(STATUS "${name}: configure stopped, saying so")
    endif()
  endforeach()
  if(failures)
    fail("${failures}")
  endif()
  file(REMOVE_RECURSE ${WORKDIR})
  return()
endif()

if(CASE STREQUAL qemu_lacks_board)
  # A qemu-system-arm first on the PATH that has no machine of the board
  # table: configure says what the board needs, and every test that would run
  # a program on it is skipped saying so, or fails under CI, the count's too.
  # Nothing is built: those tests run no program.
  file(MAKE_DIRECTORY ${WORKDIR}/bin)
  file(WRITE ${WORKDIR}/bin/qemu-system-arm [=[#!/bin/sh
if [ "$1" = --version ]; then echo "QEMU emulator version 6.2.0"; exit 0; fi
printf 'Supported machines are:
none                 empty machine
'
]=])
  file(CHMOD ${WORKDIR}/bin/qemu-system-arm PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  bare_metal_toolchain(${toolchain} "${m3}" "${m3}" BOARD=mps2-an385)
  set(path "PATH=${WORKDIR}/bin:$ENV{PATH}")
  run(${CMAKE_COMMAND} -E env ${path} ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
      -DLROUNDF_PROFILE=ON)
  set(missing "[^ ]*/qemu-system-arm 6[.]2[.]0 has no machine mps2-an385: the board needs qemu-system-arm 7[.]2 or later [(][^ ]*/support/board/boards[)]")
  string(REGEX REPLACE "[\n ]+" " " joined "${out}")
  if(NOT joined MATCHES "CMake Warning .* ${missing}" OR NOT joined MATCHES "board mps2-an385, which they cannot run on ")
    fail("configure did not say what the board needs:\n${out}")
  endif()
  set(tests table linkage call_sequence startup time_limit consumer firmware count_within_budgets
            count_refuses_whole_blocks)
  list(JOIN tests "|" selected)
  # CI set but empty is outside CI.
  foreach(ci "" 1)
    set(verdict Skipped)
    set(says "SKIPPED: ${missing}")
    set(shown -V)
    if(ci)
      set(verdict Failed)
      set(says "${missing}, and CI runs the whole suite")
      set(shown --output-on-failure)  # the failures' words as they are, which CMake wraps
    endif()
    run(STATUS rc ${CMAKE_COMMAND} -E env ${path} CI=${ci} ${CMAKE_CTEST_COMMAND} --test-dir ${build}
        -R "^(${selected})$" -j ${JOBS} ${shown})
    foreach(test IN LISTS tests)
      if(NOT out MATCHES "Test +#[0-9]+: ${test} [.]+ *[*]*${verdict}")
        fail("${test} is not ${verdict} with CI='${ci}':\n${out}")
      endif()
    endforeach()
    string(REGEX REPLACE "[\n ]+" " " joined "${out}")
    string(REGEX MATCHALL "${says}" said "${joined}")
    list(LENGTH said said)
    list(LENGTH tests count)
    if(said LESS count OR out MATCHES "Traceback")
      fail("with CI='${ci}' not every test said what the board needs, or one ended in a traceback:\n${out}")
    endif()
  endforeach()
  message(STATUS "the board's tests are skipped, and fail under CI, saying what the board needs")
  file(REMOVE_RECURSE ${WORKDIR})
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
elseif(CASE STREQUAL cortex_m0plus)
  file(WRITE ${toolchain} "${gcc_compilers}" [=[
set(flags "-mcpu=cortex-m0plus -mthumb -mfloat-abi=soft")
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags}")
set(CMAKE_ASM_FLAGS_INIT "${flags}")
set(LROUNDF_TARGET BOARD=microbit)
]=])
elseif(CASE MATCHES "^linux_clang_(thumb2_hard|arm_soft)$")
  # clang as the build's compiler, with GCC's libraries and start files
  # (found by the target), and no word of the assembler: the project gives
  # its hooks the target of C++.
  if(CASE STREQUAL linux_clang_thumb2_hard)
    set(gnu arm-linux-gnueabihf)
    set(flags "-march=armv7-a -mthumb -mfloat-abi=hard -mfpu=vfpv3-d16")
  else()
    set(gnu arm-linux-gnueabi)
    set(flags "-march=armv7-a -marm -mfloat-abi=soft")
  endif()
  file(WRITE ${toolchain} "
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${gnu})
set(CMAKE_CXX_COMPILER_TARGET ${gnu})
set(CMAKE_C_FLAGS_INIT \"${flags}\")
set(CMAKE_CXX_FLAGS_INIT \"${flags}\")
set(CMAKE_FIND_ROOT_PATH /usr/${gnu})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/${gnu})
")
elseif(CASE MATCHES "^(bare_metal_clang|clang_cortex_m0plus)$")
  # clang for a Cortex-M3, or a Thumb-1 core, on its board, given what its
  # driver lacks on bare metal as configure asks for it: GCC's C++ headers,
  # lld, GCC's multilib libgcc, and GCC's EABI.
  set(flags -mcpu=cortex-m3 -mthumb -mfloat-abi=soft)
  set(board mps2-an385)
  if(CASE STREQUAL clang_cortex_m0plus)
    # As a user's CI builds it: Ninja, and CI set, so that warnings are
    # errors and an unmet need fails.
    set(flags -mcpu=cortex-m0plus -mthumb -mfloat-abi=soft)
    set(board microbit)
    set(generator -G Ninja -DCMAKE_MAKE_PROGRAM=${NINJA})
    set(ENV{CI} 1)
  endif()
  execute_process(COMMAND arm-none-eabi-g++ ${flags} -E -v -x c++ /dev/null ERROR_VARIABLE search OUTPUT_QUIET)
  string(REGEX MATCHALL "\n [^\n]*(/c\\+\\+/|/arm-none-eabi/include)[^\n]*" headers "${search}")
  list(TRANSFORM headers STRIP)
  list(TRANSFORM headers PREPEND "-isystem ")
  string(REPLACE ";" " " headers "${headers}")
  execute_process(COMMAND arm-none-eabi-gcc ${flags} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(libgcc ${libgcc} DIRECTORY)
  string(REPLACE ";" " " flags "${flags} -meabi gnu")
  bare_metal_toolchain(${toolchain} "${flags}" "${flags} ${headers}" BOARD=${board} clang)
  file(APPEND ${toolchain} "set(CMAKE_EXE_LINKER_FLAGS_INIT \"-fuse-ld=lld -L${libgcc}\")\n")
else()
  fail("no case ${CASE}")
endif()

# Warnings are errors under CI, which is set when it is not empty
# (cmake/unmet.cmake), whatever its text.
set(werror OFF)
if(NOT "$ENV{CI}" STREQUAL "")
  set(werror ON)
endif()
run(${CMAKE_COMMAND} -S ${SOURCE} -B ${build} ${generator} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLROUNDF_PROFILE=ON -DLROUNDF_WERROR=${werror})
if(CASE STREQUAL bare_metal_no_board)
  # Configure says what to declare, and so does the count, before it builds.
  string(REGEX REPLACE "[\n ]+" " " joined "${out}")
  if(NOT joined MATCHES "tests on a board, and no board is declared: declare LROUNDF_TARGET BOARD=")
    fail("configure did not say that no board is declared:\n${out}")
  endif()
  run(STATUS rc ${SOURCE}/bench/run-target ${build})
  if(rc EQUAL 0 OR NOT out MATCHES "no board, which the count runs on: declare LROUNDF_TARGET BOARD=" OR
     out MATCHES "unknown target")
    fail("bench/run-target (${rc}) did not ask for the board before building:\n${out}")
  endif()
endif()
run(${CMAKE_COMMAND} --build ${build} -j ${JOBS})

if(CASE STREQUAL bare_metal_no_board)
  # Outside CI an unmet need is a skip; the run passes, and says what to declare.
  run(${CMAKE_COMMAND} -E env --unset=CI ${CMAKE_CTEST_COMMAND} --test-dir ${build} -j ${JOBS}
      --output-on-failure -V)
  foreach(test object_symbols table sweep/to_nearest/0x00000000 call_sequence consumer)
    if(NOT out MATCHES "Test *#[0-9]+: ${test} [.]")
      fail("no test ${test} in:\n${out}")
    endif()
  endforeach()
  if(NOT out MATCHES "SKIPPED: nothing runs arm-none-eabi programs here: declare LROUNDF_TARGET BOARD=")
    fail("the board tests did not name the board to declare:\n${out}")
  endif()
  string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${out}")
  message(STATUS "${summary}; the board's tests ask for BOARD")
elseif(CASE MATCHES "^board/")
  # The quick tier on the declared board, where an unmet need fails.
  run(${CMAKE_COMMAND} -E env CI=1 ${CMAKE_CTEST_COMMAND} --test-dir ${build} -j ${JOBS} -L quick
      --output-on-failure)
  string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${out}")
  message(STATUS "${summary}, on ${machine}")
elseif(CASE STREQUAL cortex_m0plus)
  run(${CMAKE_CTEST_COMMAND} --test-dir ${build} -j ${JOBS} -L quick --output-on-failure -V)
  foreach(test count_within_budgets same_code/cortex-m0 table linkage)
    if(NOT out MATCHES "Test +#[0-9]+: ${test} [.]+ +Passed")
      fail("${test} did not pass:\n${out}")
    endif()
  endforeach()
  if(NOT out MATCHES "within the budgets of [^\n]*/bench/budgets [(]gcc cortex-m0plus soft")
    fail("count_within_budgets did not hold the Cortex-M0+'s budgets:\n${out}")
  endif()
  string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${out}")
  run(${build}/count)
  set(counted "${out}")
  if(NOT counted MATCHES "cycles \\(cortex-m0plus, zero wait states" OR
     NOT counted MATCHES "cycles \\(cortex-m0, the same code")
    fail("no cycles by the Cortex-M0+'s table and the Cortex-M0's:\n${counted}")
  endif()
  # Budgets from outside the tree, none of which the figures meet.
  file(WRITE ${WORKDIR}/budgets "gcc cortex-m0plus soft own-instructions 0 0 0 0\n")
  run(${CMAKE_COMMAND} ${build} -DLROUNDF_BUDGETS=${WORKDIR}/budgets)
  run(STATUS held ${CMAKE_CTEST_COMMAND} --test-dir ${build} -R "^count_within_budgets$" --output-on-failure)
  if(held EQUAL 0 OR NOT out MATCHES "small own-instructions 8, over its budget of 0")
    fail("count_within_budgets did not hold the budgets of LROUNDF_BUDGETS:\n${out}")
  endif()
  message(STATUS "${summary}\n${counted}\nLROUNDF_BUDGETS held: ${WORKDIR}/budgets")
else()
  run(${CMAKE_CTEST_COMMAND} --test-dir ${build} -j ${JOBS} ${tier} --output-on-failure -V)
  # What a GCC build proves of clang's profiled object, here of its own: the
  # real profiler, or on the board the one lroundf, the hook first, the
  # budgets, and GCC's object for the same target beside it.
  # A configuration the project keeps figures for is held to them; the
  # Cortex-M0+'s fault's coverage takes clang's layout of the comparison.
  set(proofs)
  set(budgets "within the budgets of [^\n]*/bench/budgets [(]clang ")
  if(CASE MATCHES "^linux_clang_")
    set(proofs profiler)
  elseif(CASE STREQUAL bare_metal_clang)
    set(proofs linkage firmware)
  elseif(CASE STREQUAL clang_cortex_m0plus)
    set(proofs linkage coverage coverage_fault)
  endif()
  if(proofs)
    foreach(test ${proofs} call_sequence count_within_budgets gcc:object_attributes gcc:table)
      if(NOT out MATCHES "Test *#[0-9]+: ${test} [.]+ *Passed")
        fail("${test} did not run and pass:\n${out}")
      endif()
    endforeach()
    if(NOT out MATCHES "${budgets}")
      fail("count_within_budgets did not say '${budgets}':\n${out}")
    endif()
  endif()
  string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${out}")
  message(STATUS "${summary}")
endif()
file(REMOVE_RECURSE ${WORKDIR})
