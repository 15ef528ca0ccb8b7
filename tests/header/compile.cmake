# SPDX-License-Identifier: MIT
# Compiles every variant of the header's use (CMakeLists.txt beside this),
# its sources touched first, so that the verdict is this header's and not an
# earlier build's.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Json.cmake)
file(GLOB sources ${SOURCES}/*.c ${SOURCES}/*.cpp)
file(TOUCH ${sources})
execute_process(COMMAND ${CMAKE} --build ${BINARY} --target ${TARGETS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the header did not compile cleanly in every variant (${rc})")
endif()
list(LENGTH TARGETS count)
message(STATUS "${count} variants compiled, from C and C++")
lroundf_result(passed "")
