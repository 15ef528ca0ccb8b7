# SPDX-License-Identifier: MIT
# Lint: every C++ source the build compiles goes through clang-tidy as it
# compiles (.clang-tidy turns its warnings into errors, so they fail the
# build), and the project's own sources follow .clang-format (the rows tidy
# and format of tests/kinds).
lroundf_find_tool(LROUNDF_CLANG_TIDY clang-tidy clang-tidy)
if(LROUNDF_CLANG_TIDY)
  # The compile commands are GCC's: clang's parser ignores GCC's own
  # code-generation flags, which is no finding.
  set(CMAKE_CXX_CLANG_TIDY ${LROUNDF_CLANG_TIDY} --quiet --extra-arg=-Wno-ignored-optimization-argument)
endif()

lroundf_find_tool(LROUNDF_CLANG_FORMAT clang-format clang-format)
file(GLOB_RECURSE lroundf_format_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/include/*.h
  ${PROJECT_SOURCE_DIR}/cmake/*.cpp
  ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/tests/*.c
  ${PROJECT_SOURCE_DIR}/support/*.cpp ${PROJECT_SOURCE_DIR}/support/*.h
  ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h ${PROJECT_SOURCE_DIR}/examples/*.cpp)
