# Fails unless the module's dynamic symbol table defines exactly the ACF
# entries and the message pump.
#   cmake -DMODULE=path -DNM=nm -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(found "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
  list(APPEND found ${name})
endforeach()
list(SORT found)
set(expected AAXStandIn_RunPendingMessages ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion
  ACFRegisterComponent ACFRegisterPlugin ACFShutdown ACFStartup)
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exports of ${MODULE}:\n  ${found}\nexpected:\n  ${expected}")
endif()
