# SPDX-License-Identifier: MIT
# Configures a user's project (languages/) that adds the module as a
# subproject, once per toolchain file below: where the C and C++ flags make
# the compilers target different things, configure must stop and name the
# macro that differs; where they agree, it must go through.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORKDIR})
set(common [=[
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
]=])
# case | C flags | C++ flags | what the message names ("" where configure goes through)
set(cases
  "c_only|-mcpu=cortex-m3 -mthumb||__thumb__: 1 for C, undefined for C\\+\\+"
  "float_abi|-mcpu=cortex-m4 -mthumb -mfloat-abi=hard -mfpu=fpv4-sp-d16|-mcpu=cortex-m4 -mthumb|__ARM_PCS_VFP: 1 for C, undefined for C\\+\\+"
  "profile|-mcpu=cortex-m3 -mthumb|-mcpu=cortex-a7 -mthumb|__ARM_ARCH_PROFILE: 77 for C, 65 for C\\+\\+"
  "same|-mcpu=cortex-m3 -mthumb|-mcpu=cortex-m3 -mthumb|")
set(failures)
foreach(case IN LISTS cases)
  fields("${case}" name c_flags cxx_flags expected)
  set(toolchain ${WORKDIR}/${name}.cmake)
  file(WRITE ${toolchain} "${common}set(CMAKE_C_FLAGS_INIT \"${c_flags}\")\nset(CMAKE_CXX_FLAGS_INIT \"${cxx_flags}\")\n")
  run(STATUS rc ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORKDIR}/${name} -DLIBRARY_SOURCE=${LIBRARY_SOURCE}
      -DCMAKE_TOOLCHAIN_FILE=${toolchain})
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${name}: configure failed where the compilers agree:\n${out}")
    endif()
  elseif(rc EQUAL 0 OR NOT out MATCHES "target different things" OR NOT out MATCHES "\n +${expected}\n"
         OR NOT out MATCHES "CMAKE_CXX_FLAGS_INIT")
    list(APPEND failures "${name}: configure (${rc}) did not stop naming '${expected}' and what to change:\n${out}")
  else()
    string(REPLACE "\\" "" named "${expected}")
    message(STATUS "${name}: stopped, naming ${named}")
  endif()
endforeach()
if(failures)
  fail("${failures}")
endif()
file(REMOVE_RECURSE ${WORKDIR})
