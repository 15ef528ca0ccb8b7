# SPDX-License-Identifier: MIT
# JSON from CMake, for configure and for the tests' scripts (cmake -P): the
# test manifest, and a script's result line (cmake/Testing.cmake).

# lroundf_json_string(<var> <text>): <text> as a JSON string, quoted.
set(lroundf_json_controls)
foreach(code RANGE 1 31)
  string(ASCII ${code} character)
  list(APPEND lroundf_json_controls "${character}")
endforeach()
function(lroundf_json_string var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(code 1)
  foreach(character IN LISTS lroundf_json_controls)
    if(text MATCHES "${character}")
      math(EXPR hex "${code}" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${hex}" 2 -1 hex)
      string(LENGTH "${hex}" length)
      if(length EQUAL 1)
        set(hex "0${hex}")
      endif()
      string(REPLACE "${character}" "\\u00${hex}" text "${text}")
    endif()
    math(EXPR code "${code} + 1")
  endforeach()
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

# lroundf_json_array(<var> <item>...): the items as a JSON array of strings.
function(lroundf_json_array var)
  set(array "[]")
  set(i 0)
  foreach(item IN LISTS ARGN)
    lroundf_json_string(quoted "${item}")
    string(JSON array SET "${array}" ${i} "${quoted}")
    math(EXPR i "${i} + 1")
  endforeach()
  set(${var} "${array}" PARENT_SCOPE)
endfunction()

# lroundf_json_bool(<var> <condition>): true or false, as CMake reads it.
function(lroundf_json_bool var condition)
  set(value false)
  if(condition)
    set(value true)
  endif()
  set(${var} ${value} PARENT_SCOPE)
endfunction()

# lroundf_result(<verdict> <reason> [<key> <JSON value>]...): a script's
# result line, as the last line of its output: its verdict (passed, failed
# or skipped), the reason ("" for none) and what else it says, such as the
# modules its programs linked.
function(lroundf_result verdict reason)
  lroundf_json_string(line "${verdict}")
  set(line "{\"verdict\": ${line}")
  if(reason STREQUAL "")
    string(APPEND line ", \"reason\": null")
  else()
    lroundf_json_string(reason "${reason}")
    string(APPEND line ", \"reason\": ${reason}")
  endif()
  string(APPEND line ", \"mode\": null, \"first\": null, \"last\": null, \"classes\": null, \"words\": 0, "
                     "\"notes\": null")
  set(extra ${ARGN})
  while(extra)
    list(POP_FRONT extra key value)
    string(APPEND line ", \"${key}\": ${value}")
  endwhile()
  message(NOTICE "${line}}")
endfunction()
