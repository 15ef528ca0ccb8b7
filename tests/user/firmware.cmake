# SPDX-License-Identifier: MIT
# Builds examples/firmware, a user's Cortex-M project with its own toolchain
# file, start-up, linker script and hook, for each case below, runs it on its
# qemu board and checks its results, that the profiled module called the hook
# once a call, and that the image holds one lroundf, defined by the library's
# object.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORKDIR})

# toolchain | board | how the library is taken | the object that defines lroundf
set(cases "cortex-m3|mps2-an385|subproject|/lroundf\\.cpp\\.obj"
          "cortex-m3|mps2-an385|package|/lroundf/lroundf\\.o"
          "cortex-m4f|mps2-an386|subproject|/lroundf\\.cpp\\.obj")
set(ENV{QEMU_BOARD_TIME_LIMIT} 60)
foreach(case IN LISTS cases)
  fields("${case}" core board taken definer)
  set(build ${WORKDIR}/${core}-${taken})
  set(configure -S ${EXAMPLE} -B ${build} -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE=${EXAMPLE}/${core}.cmake)
  if(taken STREQUAL subproject)
    list(APPEND configure -DLIBRARY_SOURCE=${LIBRARY_SOURCE})
  else()
    run(${CMAKE_COMMAND} --install ${LIBRARY_BUILD} --prefix ${WORKDIR}/prefix)
    list(APPEND configure -DCMAKE_PREFIX_PATH=${WORKDIR}/prefix)
  endif()
  run(${CMAKE_COMMAND} ${configure})
  run(${CMAKE_COMMAND} --build ${build})
  string(REGEX MATCHALL "[^\n]*: definition of lroundf" definitions "${out}")
  list(LENGTH definitions count)
  if(NOT count EQUAL 1 OR NOT definitions MATCHES "${definer}: definition")
    fail("${core}, ${taken}: lroundf defined ${count} times, not once by ${definer}:\n${out}")
  endif()
  run(${NM} ${build}/firmware)
  string(REGEX MATCHALL "[^\n]* lroundf\n" symbols "${out}")
  list(LENGTH symbols count)
  if(NOT count EQUAL 1)
    fail("${core}, ${taken}: the image has ${count} symbols lroundf:\n${symbols}")
  endif()
  run(${QEMU_BOARD} ${board} ${build}/firmware)
  if(NOT out MATCHES "\nhook calls: 7\nall right\n")
    fail("${core}, ${taken}: on ${board}:\n${out}")
  endif()
  message(STATUS "${core}, ${taken}, on ${board}: right, one lroundf, the library's")
endforeach()
passed()
