# Habits: the project's own sources follow .clang-format and pass .clang-tidy.
# Where a tool is missing, its test says so and is reported as skipped.
file(GLOB_RECURSE sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/include/*.h
  ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/tests/*.c
  ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h ${PROJECT_SOURCE_DIR}/examples/*.cpp)

function(skipped name why)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${why}")
  set_tests_properties(${name} PROPERTIES LABELS habits SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()

find_program(LROUNDF_CLANG_FORMAT clang-format)
if(LROUNDF_CLANG_FORMAT)
  add_test(NAME format COMMAND ${LROUNDF_CLANG_FORMAT} --dry-run --Werror ${sources})
  set_tests_properties(format PROPERTIES LABELS habits)
else()
  skipped(format "clang-format not found; the sources' layout is not checked")
endif()

# clang-tidy reads the build's compile commands, so it checks the programs
# this build compiles: every source file of theirs that is the project's own.
find_program(LROUNDF_CLANG_TIDY clang-tidy)
if(NOT LROUNDF_CLANG_TIDY)
  skipped(tidy "clang-tidy not found; the sources are not linted")
elseif(NOT CMAKE_EXPORT_COMPILE_COMMANDS)
  skipped(tidy "CMAKE_EXPORT_COMPILE_COMMANDS is off; clang-tidy has no compile commands")
else()
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "/tests/(arm|consumer)/|call_sequence|profiled_program|/bench/arm/")
      file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
      string(MAKE_C_IDENTIFIER ${name} dir)
      add_test(NAME tidy:${name}
        COMMAND ${CMAKE_COMMAND} -DTIDY=${LROUNDF_CLANG_TIDY} -DBUILD=${PROJECT_BINARY_DIR} -DSOURCE=${source}
                -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/tidy/${dir} -P ${CMAKE_CURRENT_SOURCE_DIR}/tidy.cmake)
      set_tests_properties(tidy:${name} PROPERTIES LABELS habits)
    endif()
  endforeach()
endif()
