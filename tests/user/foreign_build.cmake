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
# on at once, naming the root cause; and flags that agree, which it must go
# through, so that a refusal above is its fault's.
# case | C flags | C++ flags | LROUNDF_TARGET, its items joined by commas |
#   what the output says, as one line, a regular expression (no semicolon);
#   empty where configure goes through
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
  "c_only|${m3}||BOARD=mps2-an385|The C and C[+][+] compilers target different things .* __ARM_ARCH_PROFILE: 77 for C, undefined for C[+][+] .*__thumb__: 1 for C, undefined for C[+][+] .* CMAKE_CXX_FLAGS_INIT"
  "float_abi|-mcpu=cortex-m4 -mthumb -mfloat-abi=hard -mfpu=fpv4-sp-d16|-mcpu=cortex-m4 -mthumb||The C and C[+][+] compilers target different things .* __ARM_PCS_VFP: 1 for C, undefined for C[+][+] .* CMAKE_CXX_FLAGS_INIT"
  "profile|${m3}|-mcpu=cortex-a7 -mthumb||The C and C[+][+] compilers target different things .* __ARM_ARCH_PROFILE: 77 for C, 65 for C[+][+] .* CMAKE_CXX_FLAGS_INIT"
  "same|${m3}|${m3}||"
  "board_hosted|-|-|BOARD=microbit|BOARD=microbit declares the board of a bare-metal build, and [^ ]*linux[^ ]* has an operating system")

if(CASE STREQUAL refused)
  set(failures)
  foreach(refusal IN LISTS refusals)
    fields("${refusal}" name c_flags cxx_flags declared expected)
    string(REPLACE "," ";" declared "${declared}")
    if(c_flags STREQUAL "-")
      run(STATUS rc ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORKDIR}/${name} "-DLROUNDF_TARGET=${declared}")
    else()
      bare_metal_toolchain(${WORKDIR}/${name}.cmake "${c_flags}" "${cxx_flags}" "${declared}")
      run(STATUS rc ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORKDIR}/${name} -DCMAKE_TOOLCHAIN_FILE=${WORKDIR}/${name}.cmake)
    endif()
    # Each fault stops configure at once: one error, the root cause's.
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
  file(WRITE ${toolchain} "${bare_metal}" [=[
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
elseif(CASE STREQUAL bare_metal_clang)
  # clang for a Cortex-M3 on its board, given what its driver lacks on bare
  # metal as configure asks for it: GCC's C++ headers, lld, GCC's multilib
  # libgcc, and GCC's EABI.
  set(flags -mcpu=cortex-m3 -mthumb -mfloat-abi=soft)
  execute_process(COMMAND arm-none-eabi-g++ ${flags} -E -v -x c++ /dev/null ERROR_VARIABLE search OUTPUT_QUIET)
  string(REGEX MATCHALL "\n [^\n]*(/c\\+\\+/|/arm-none-eabi/include)[^\n]*" headers "${search}")
  list(TRANSFORM headers STRIP)
  list(TRANSFORM headers PREPEND "-isystem ")
  string(REPLACE ";" " " headers "${headers}")
  execute_process(COMMAND arm-none-eabi-gcc ${flags} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(libgcc ${libgcc} DIRECTORY)
  string(REPLACE ";" " " flags "${flags} -meabi gnu")
  file(WRITE ${toolchain} "
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET arm-none-eabi)
set(CMAKE_CXX_COMPILER_TARGET arm-none-eabi)
set(CMAKE_ASM_COMPILER_TARGET arm-none-eabi)
set(CMAKE_C_FLAGS_INIT \"${flags}\")
set(CMAKE_CXX_FLAGS_INIT \"${flags} ${headers}\")
set(CMAKE_ASM_FLAGS_INIT \"${flags}\")
set(CMAKE_EXE_LINKER_FLAGS_INIT \"-fuse-ld=lld -L${libgcc}\")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(LROUNDF_TARGET BOARD=mps2-an385)
")
else()
  fail("no case ${CASE}")
endif()

run(${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLROUNDF_PROFILE=ON "-DLROUNDF_WERROR=$ENV{CI}")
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
  set(proofs)
  if(CASE MATCHES "^linux_clang_")
    set(proofs profiler)
  elseif(CASE STREQUAL bare_metal_clang)
    set(proofs linkage firmware)
  endif()
  if(proofs)
    foreach(test ${proofs} call_sequence count_within_budgets gcc:object_attributes gcc:table)
      if(NOT out MATCHES "Test *#[0-9]+: ${test} [.]+ *Passed")
        fail("${test} did not run and pass:\n${out}")
      endif()
    endforeach()
  endif()
  string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${out}")
  message(STATUS "${summary}")
endif()
file(REMOVE_RECURSE ${WORKDIR})
