# SPDX-License-Identifier: MIT
# The shipped module's compiler launcher: runs the command after "--" (the
# user's own launcher, if any, first), and records it and the directory it
# ran in to RECORD, so that the reproduction test (tests/reproduce.cmake)
# can compile the module again exactly so, without compile_commands.json.
set(command)
set(take OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(take)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(take ON)
  endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the module's compile failed (above)")
endif()
file(REAL_PATH . dir)
file(WRITE ${RECORD} "set(LROUNDF_COMPILE_DIR [==[${dir}]==])\nset(LROUNDF_COMPILE_COMMAND [==[${command}]==])\n")
