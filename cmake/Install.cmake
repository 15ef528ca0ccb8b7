# SPDX-License-Identifier: MIT
# What `cmake --install` puts where users expect it: the header, the static
# library, the object module, a CMake package, a pkg-config file and the
# manual page.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(lroundf_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/lroundf)
set(lroundf_object_dir ${CMAKE_INSTALL_LIBDIR}/lroundf)

install(FILES ${PROJECT_SOURCE_DIR}/include/lroundf.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS lroundf EXPORT lroundfTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${lroundf_module} DESTINATION ${lroundf_object_dir})
install(FILES ${PROJECT_SOURCE_DIR}/man/lroundf.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

install(EXPORT lroundfTargets NAMESPACE lroundf:: DESTINATION ${lroundf_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/lroundfConfig.cmake.in
  ${PROJECT_BINARY_DIR}/lroundfConfig.cmake INSTALL_DESTINATION ${lroundf_cmake_dir}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR lroundf_object_dir)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lroundfConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lroundfConfig.cmake ${PROJECT_BINARY_DIR}/lroundfConfigVersion.cmake
  DESTINATION ${lroundf_cmake_dir})

# Relocatable: the prefix is found from where the file lies.
file(RELATIVE_PATH lroundf_pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${PROJECT_SOURCE_DIR}/cmake/lroundf.pc.in ${PROJECT_BINARY_DIR}/lroundf.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lroundf.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The proof record of the last whole test run, beside the module, when it is
# of this module and scripts/verify passes the module against it; a partial
# run's record (lroundf.proof.partial.json) stays in the build.
set(python python3)
if(Python3_EXECUTABLE)
  set(python ${Python3_EXECUTABLE})
endif()
install(CODE "
  set(record [==[${PROJECT_BINARY_DIR}/lroundf.proof]==])
  set(destination \"\${CMAKE_INSTALL_PREFIX}/${lroundf_object_dir}\")
  if(EXISTS \${record}.partial.json)
    message(STATUS \"lroundf: \${record}.partial.json, the record of a partial run, is not installed\")
  endif()
  if(NOT EXISTS \${record}.json)
    message(STATUS \"lroundf: no proof record of a whole test run, \${record}.json, so none is installed \"
                   \"beside the module\")
  else()
    execute_process(COMMAND [==[${python}]==] [==[${PROJECT_SOURCE_DIR}/scripts/verify]==] --whole
                            [==[${lroundf_module}]==] \${record}.json
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(STRIP \"\${out}\" out)
    string(REGEX REPLACE \".*\n\" \"\" verdict \"\${out}\")
    if(status EQUAL 0)
      message(STATUS \"lroundf: installing \${record}.json, the record of a whole run: \${verdict}\")
      file(INSTALL \${record}.json \${record}.txt DESTINATION \${destination})
    else()
      message(STATUS \"lroundf: \${record}.json is not installed: \${verdict}\")
    endif()
  endif()")
