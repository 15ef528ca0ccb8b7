# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, configures and builds the consumer
# project against that prefix alone (with the same toolchain), checks that
# each program's link line has lroundf ahead of libgcc and libm, and runs each
# program (through the emulator when cross-compiling); then the same with the
# install staged in a sysroot.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORKDIR})
set(prefix ${WORKDIR}/prefix)
set(build ${WORKDIR}/build)

# consumer(<build> <configure argument>...): configures, builds and runs it,
# with the toolchain and the flags of the build that made the install, which
# may have come from the command line rather than the toolchain file, the
# core's flags that the project's own toolchain files read, and the
# assembler's target, which the build takes from C++'s where the toolchain
# file names none (the board's hook is assembled here too).
function(consumer build)
  set(configure -S ${SOURCE} -B ${build} -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release
                "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_ASM_FLAGS=${ASM_FLAGS}"
                "-DLROUNDF_CORE_FLAGS=${CORE_FLAGS}"
                -DBOARD=${BOARD} -DBOARD_HOOK=${BOARD_HOOK} ${ARGN})
  if(TOOLCHAIN)
    list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  endif()
  if(ASM_TARGET)
    list(APPEND configure -DCMAKE_ASM_COMPILER_TARGET=${ASM_TARGET})
  endif()
  run(${CMAKE_COMMAND} ${configure})
  run(${CMAKE_COMMAND} --build ${build})
  foreach(kind library object pkgconfig)
    check_link_order(${build} consumer_${kind})
    run(${EMULATOR} ${build}/consumer_${kind})
    message(STATUS "consumer_${kind}: ${out}")
  endforeach()
endfunction()

run(${CMAKE_COMMAND} --install ${PROJECT_BUILD} --prefix ${prefix})
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
set(found_by -DCMAKE_PREFIX_PATH=${prefix})
if(TOOLCHAIN)
  # The toolchain roots every search in the target's tree, and a toolchain
  # file may set the roots outright: the package is named by its directory.
  list(APPEND found_by -Dlroundf_DIR=${prefix}/${LIBDIR}/cmake/lroundf)
endif()
consumer(${build} ${found_by})

# Installed into a staged sysroot, under /usr, and found there by the find
# roots and pkg-config's sysroot, as a cross build finds its target's packages.
set(sysroot ${WORKDIR}/sysroot)
set(ENV{DESTDIR} ${sysroot})
run(${CMAKE_COMMAND} --install ${PROJECT_BUILD} --prefix /usr)
unset(ENV{DESTDIR})
unset(ENV{PKG_CONFIG_PATH})
set(ENV{PKG_CONFIG_LIBDIR} ${sysroot}/usr/${LIBDIR}/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${sysroot})
consumer(${WORKDIR}/sysroot-build -DSYSROOT=${sysroot} -DCMAKE_PREFIX_PATH=/usr)
passed()
