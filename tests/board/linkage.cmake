# SPDX-License-Identifier: MIT
# A board program holds one lroundf, the module's: the name is defined once
# in the program, at an address inside the module's .text in the link map
# (PROGRAM.map), and the program's calls go there.
execute_process(COMMAND ${NM} --defined-only ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] lroundf\n" definitions "${symbols}")
list(LENGTH definitions count)
if(rc OR NOT count EQUAL 1)
  message(FATAL_ERROR "${PROGRAM} defines lroundf ${count} times:\n${definitions}")
endif()
string(REGEX MATCH "^[0-9a-f]+" address "${definitions}")
math(EXPR address "0x${address}")

get_filename_component(module ${MODULE} NAME)
file(READ ${PROGRAM}.map map)
string(REGEX MATCH "\n \\.text +0x([0-9a-f]+) +0x([0-9a-f]+) [^\n]*/${module}\n" section "${map}")
if(NOT section)
  # lld's: address, load address, size, alignment, then the input section.
  string(REGEX MATCH "\n +([0-9a-f]+) +[0-9a-f]+ +([0-9a-f]+) +[0-9]+ +[^\n]*/${module}:\\(\\.text\\)\n" section "${map}")
endif()
if(NOT section)
  message(FATAL_ERROR "the link map of ${PROGRAM} has no .text from ${module}")
endif()
math(EXPR start "0x${CMAKE_MATCH_1}")
math(EXPR end "0x${CMAKE_MATCH_1} + 0x${CMAKE_MATCH_2}")
if(address LESS start OR NOT address LESS end)
  message(FATAL_ERROR "lroundf lies at ${address}, outside ${module}'s .text (${start} to ${end})")
endif()

execute_process(COMMAND ${EMULATOR} ${PROGRAM} linkage OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(rc OR NOT out MATCHES "lroundf at 0x([0-9a-f]+)")
  message(FATAL_ERROR "the program did not tell where its lroundf is (${rc}): ${out}")
endif()
math(EXPR called "0x${CMAKE_MATCH_1} & ~1")  # the Thumb bit of the function's address
if(NOT called EQUAL address)
  message(FATAL_ERROR "the program calls lroundf at ${called}, the module's is at ${address}")
endif()
message(STATUS "one lroundf, the module's, at ${address}")
