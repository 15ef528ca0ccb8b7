# SPDX-License-Identifier: MIT
# The module compiled for another core (OTHER, for CORE) has the shipped
# object's code: the same .text, the same relocations against it, and the same
# build attributes but for the core's name; and the compiler links the same
# runtime for it (its multilib).  Then the shipped build's suite and its trace
# stand for that core too (src/CMakeLists.txt).
set(parts)
foreach(object OBJECT OTHER)
  set(file ${${object}})
  execute_process(COMMAND ${OBJCOPY} -O binary --only-section=.text ${file} ${WORKDIR}/same_code.${object}.text
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "${OBJCOPY} cannot take .text out of ${file}: ${err}")
  endif()
  file(READ ${WORKDIR}/same_code.${object}.text text HEX)
  # Without the line that names the file.
  execute_process(COMMAND ${OBJDUMP} -r -j .text ${file} OUTPUT_VARIABLE relocations RESULT_VARIABLE rc)
  string(REGEX REPLACE "[^\n]*file format[^\n]*\n" "" relocations "${relocations}")
  execute_process(COMMAND ${READELF} -A ${file} OUTPUT_VARIABLE attributes RESULT_VARIABLE rc2)
  string(REGEX REPLACE "[^\n]*Tag_CPU_name:[^\n]*\n" "" attributes "${attributes}")
  if(rc OR rc2 OR text STREQUAL "")
    message(FATAL_ERROR "cannot read the .text, relocations or attributes of ${file}")
  endif()
  set(${object}_text "${text}")
  set(${object}_relocations "${relocations}")
  set(${object}_attributes "${attributes}")
endforeach()

execute_process(COMMAND ${CXX} ${FLAGS} -print-multi-directory OUTPUT_VARIABLE OBJECT_runtime)
execute_process(COMMAND ${CXX} ${FLAGS} -mcpu=${CORE} -print-multi-directory OUTPUT_VARIABLE OTHER_runtime)

string(LENGTH "${OBJECT_text}" digits)
math(EXPR bytes "${digits} / 2")
set(differs)
foreach(part text relocations attributes runtime)
  if(NOT "${OBJECT_${part}}" STREQUAL "${OTHER_${part}}")
    list(APPEND differs ${part})
  endif()
endforeach()
if(differs)
  string(REPLACE ";" ", " differs "${differs}")
  message(FATAL_ERROR "compiled for ${CORE}, the module differs from this build's in its ${differs}:\n"
                      "this build:\n${OBJECT_relocations}${OBJECT_attributes}\n${CORE}:\n${OTHER_relocations}"
                      "${OTHER_attributes}\nthe ${CORE} needs a build of its own, and its figures a trace of their own")
endif()
string(STRIP "${OBJECT_runtime}" runtime)
message(STATUS "compiled for ${CORE}: the same ${bytes} bytes of .text, relocations and attributes, and the "
               "runtime of the multilib ${runtime}:\n${OBJECT_relocations}")
