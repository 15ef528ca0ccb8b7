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
# The module as the programs linked it, the bytes the proof record is of;
# the build's copy, build/lroundf.o, is put back to them by every build, but a
# file put in its place since is never what is shipped.
install(FILES $<TARGET_OBJECTS:lroundf_object> DESTINATION ${lroundf_object_dir} RENAME lroundf.o)
# The record's checker, one file that runs with Python 3 alone, so that
# whoever is handed an install can check it: the package python/lroundf
# packed (python/pack.py) with the table of tests it holds a record's
# promises to (tests/kinds).  Packed as configure turns the install on, since a
# build made before need not have made it, and again by the build when the
# package changes.
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "The install packs its checker, lroundf-verify, with Python 3.7 or later (cmake/Tools.cmake), "
                      "and none was found: the Debian package python3 brings it, LROUNDF_PYTHON names one, or "
                      "LROUNDF_INSTALL=OFF builds without the install")
endif()
set(lroundf_verify_program ${PROJECT_BINARY_DIR}/lroundf-verify)
set(lroundf_pack ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/python/pack.py ${lroundf_verify_program})
file(GLOB lroundf_package_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/lroundf/*.py)
execute_process(COMMAND ${lroundf_pack} COMMAND_ERROR_IS_FATAL ANY)
add_custom_command(OUTPUT ${lroundf_verify_program} COMMAND ${lroundf_pack}
  DEPENDS ${PROJECT_SOURCE_DIR}/python/pack.py ${lroundf_package_sources} ${PROJECT_SOURCE_DIR}/tests/kinds VERBATIM)
add_custom_target(lroundf_verify ALL DEPENDS ${lroundf_verify_program})
install(PROGRAMS ${lroundf_verify_program} DESTINATION ${CMAKE_INSTALL_BINDIR})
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
# of these bytes and verify passes them against it; a run with a failure, or a
# partial run (lroundf.proof.partial.json, which stays in the build), has its
# record refused, and the install says which run and why, by the checker it
# installs.
install(CODE "
  set(record [==[${PROJECT_BINARY_DIR}/lroundf.proof]==])
  set(destination \"\${CMAKE_INSTALL_PREFIX}/${lroundf_object_dir}\")
  function(lroundf_verdict var file)
    execute_process(COMMAND [==[${lroundf_python}]==] [==[${lroundf_verify_program}]==] \${ARGN}
                            [==[$<TARGET_OBJECTS:lroundf_object>]==] \${file}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(STRIP \"\${out}\" out)
    string(REGEX REPLACE \".*\n\" \"\" verdict \"\${out}\")
    set(\${var} \"\${verdict}\" PARENT_SCOPE)
    set(\${var}_status \"\${status}\" PARENT_SCOPE)
  endfunction()
  if(EXISTS \${record}.partial.json)
    lroundf_verdict(partial \${record}.partial.json)
    message(STATUS \"lroundf: \${record}.partial.json, the record of a partial run, is not installed: \${partial}\")
  endif()
  if(NOT EXISTS \${record}.json)
    message(STATUS \"lroundf: no proof record of a whole test run, \${record}.json, so none is installed \"
                   \"beside the module\")
  else()
    lroundf_verdict(whole \${record}.json --whole)
    if(whole_status EQUAL 0)
      message(STATUS \"lroundf: installing \${record}.json, the record of a whole run: \${whole}\")
      file(INSTALL \${record}.json \${record}.txt DESTINATION \${destination})
    else()
      message(STATUS \"lroundf: \${record}.json is not installed: \${whole}\")
    endif()
  endif()")
