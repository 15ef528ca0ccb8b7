# SPDX-License-Identifier: MIT
# What `cmake --install` puts where users expect it: the header, the static
# library, the object module, a CMake package, a pkg-config file and the
# manual page.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LROUNDF_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/lroundf)
set(LROUNDF_OBJECT_DIR ${CMAKE_INSTALL_LIBDIR}/lroundf)

install(FILES ${PROJECT_SOURCE_DIR}/include/lroundf.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS lroundf EXPORT lroundfTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${LROUNDF_MODULE} DESTINATION ${LROUNDF_OBJECT_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/lroundf.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

install(EXPORT lroundfTargets NAMESPACE lroundf:: DESTINATION ${LROUNDF_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/lroundfConfig.cmake.in
  ${PROJECT_BINARY_DIR}/lroundfConfig.cmake INSTALL_DESTINATION ${LROUNDF_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR LROUNDF_OBJECT_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lroundfConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lroundfConfig.cmake ${PROJECT_BINARY_DIR}/lroundfConfigVersion.cmake
  DESTINATION ${LROUNDF_CMAKE_DIR})

# Relocatable: the prefix is found from where the file lies.
file(RELATIVE_PATH LROUNDF_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${PROJECT_SOURCE_DIR}/cmake/lroundf.pc.in ${PROJECT_BINARY_DIR}/lroundf.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lroundf.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The proof record of the last test run, beside the module, when there is
# one and it is of this module (tests/proof/record.cmake, scripts/verify).
install(CODE "
  set(record [==[${PROJECT_BINARY_DIR}/lroundf.proof]==])
  set(destination \"\${CMAKE_INSTALL_PREFIX}/${LROUNDF_OBJECT_DIR}\")
  if(NOT EXISTS \${record}.json)
    message(STATUS \"lroundf: no proof record, \${record}.json: the tests have not run in this build, \"
                   \"so none is installed beside the module\")
  else()
    file(READ \${record}.json text)
    string(JSON recorded ERROR_VARIABLE error GET \"\${text}\" objects lroundf.o sha256)
    file(SHA256 [==[${LROUNDF_MODULE}]==] sum)
    if(NOT recorded STREQUAL sum)
      message(STATUS \"lroundf: \${record}.json is not of this module (SHA-256 \${sum}, the record's \"
                     \"'\${recorded}'): run the tests again; none is installed\")
    else()
      file(INSTALL \${record}.json \${record}.txt DESTINATION \${destination})
    endif()
  endif()")
