# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, configures and builds the consumer
# project against that prefix alone (with the same toolchain), and runs each
# of its programs (through the emulator when cross-compiling).
set(prefix ${WORKDIR}/prefix)
set(build ${WORKDIR}/build)
file(REMOVE_RECURSE ${WORKDIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${PROJECT_BUILD} --prefix ${prefix})

set(configure -S ${SOURCE} -B ${build} -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix}
              -DBOARD_SCRIPT=${BOARD_SCRIPT} -DBOARD_HOOK=${BOARD_HOOK})
if(TOOLCHAIN)
  # The toolchain roots every search in the target's tree, and a toolchain
  # file may set the roots outright: the package is named by its directory.
  list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -Dlroundf_DIR=${prefix}/${LIBDIR}/cmake/lroundf)
endif()
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(${CMAKE_COMMAND} ${configure})
run(${CMAKE_COMMAND} --build ${build})

foreach(kind library object pkgconfig)
  run(${EMULATOR} ${build}/consumer_${kind})
endforeach()
