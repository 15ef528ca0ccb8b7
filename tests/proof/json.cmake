# SPDX-License-Identifier: MIT
# json_string(<var> <text>): <text> as a JSON string, quoted.
function(json_string var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

# json_strings(<var> <text>...): a JSON array of strings.
function(json_strings var)
  set(items)
  foreach(text IN LISTS ARGN)
    json_string(quoted "${text}")
    list(APPEND items "${quoted}")
  endforeach()
  list(JOIN items ", " items)
  set(${var} "[${items}]" PARENT_SCOPE)
endfunction()
