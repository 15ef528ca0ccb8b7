# SPDX-License-Identifier: MIT
# Runs the profiled program, which writes gmon.out where it runs and prints how
# many times it called lroundf, and checks that gprof's flat profile reports
# exactly that many calls of lroundf.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
set(emulator ${EMULATOR})  # empty on the host
execute_process(COMMAND ${emulator} ${PROGRAM} WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(rc OR NOT out MATCHES "calls ([0-9]+)")
  message(FATAL_ERROR "the profiled program failed (${rc}): ${out}")
endif()
set(made ${CMAKE_MATCH_1})
if(NOT EXISTS ${WORKDIR}/gmon.out)
  message(FATAL_ERROR "the profiled program wrote no gmon.out")
endif()

execute_process(COMMAND ${GPROF} -b -p ${PROGRAM} ${WORKDIR}/gmon.out
                OUTPUT_VARIABLE profile RESULT_VARIABLE rc)
message(STATUS "${profile}")
# A flat profile row: % time, cumulative s, self s, calls, self/call, total/call, name.
if(rc OR NOT profile MATCHES "\n *[0-9.]+ +[0-9.]+ +[0-9.]+ +([0-9]+) +[^\n]* lroundf\n")
  message(FATAL_ERROR "gprof reported no calls of lroundf")
endif()
if(NOT CMAKE_MATCH_1 EQUAL made)
  message(FATAL_ERROR "gprof counted ${CMAKE_MATCH_1} calls of lroundf, the program made ${made}")
endif()
message(STATUS "gprof counted ${made} calls of lroundf, as many as the program made")
