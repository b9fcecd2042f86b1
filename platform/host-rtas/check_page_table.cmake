# Fails unless the module's control page table names exactly the controls
# the module shows with the real core: every id is the first line of a
# control's name, every control stands in every real-time type's pages, and
# the table lists the two real-time types under the module's codes.
# Arguments: -DHOST=<command-line host> -DCORE_DIR=<core folder>
#            -DMODULE=<module> -DTABLE=<page table>
#            [-DEMULATOR=<what runs the tree's programs, e.g. Wine>]
execute_process(COMMAND ${EMULATOR} "${HOST}" --core-dir "${CORE_DIR}" --list "${MODULE}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the host could not list ${MODULE}")
endif()
string(REGEX MATCHALL "control [0-9]+ [^\n]*" lines "${listing}")
set(shown)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^control [0-9]+ (.*) = .*$" "\\1" name "${line}")
  list(APPEND shown "${name}")
endforeach()
list(LENGTH shown shownCount)
if(shownCount LESS 2)
  message(FATAL_ERROR "the host listed no core controls:\n${listing}")
endif()
list(SORT shown)

file(READ "${TABLE}" table)
string(REGEX MATCHALL "<PlugInType [^>]*>" types "${table}")
set(expectedTypes
  "<PlugInType manufacturer=\"ZRVt\" product=\"ZzTV\" type=\"ZTVs\">"
  "<PlugInType manufacturer=\"ZRVt\" product=\"ZzTV\" type=\"ZTVm\">")
if(NOT types STREQUAL expectedTypes)
  message(FATAL_ERROR "page table types '${types}'")
endif()
string(REPLACE "</PlugInType>" ";" blocks "${table}")
foreach(block IN LISTS blocks)
  if(NOT block MATCHES "<PlugInType [^>]*type=\"([^\"]+)\"")
    continue()
  endif()
  set(type ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "<Control id=\"[^\"]+\"" entries "${block}")
  set(ids)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^<Control id=\"([^\"]+)\"$" "\\1" id "${entry}")
    list(APPEND ids "${id}")
  endforeach()
  list(SORT ids)
  if(NOT ids STREQUAL shown)
    message(FATAL_ERROR "type ${type} pages '${ids}'\ndiffer from the controls '${shown}'")
  endif()
endforeach()
message(STATUS "page table matches ${shownCount} controls")
