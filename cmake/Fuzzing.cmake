# libFuzzer targets (clang, with AddressSanitizer and UndefinedBehaviorSanitizer
# on everything in the tree). Each target gets two tests:
#   <name>_regressions  replays every input kept in its folder of the source
#                       tree (a crash found once stays a case for ever);
#   <name>_run          fuzzes for TOLVAR_FUZZ_SECONDS from the seeds that
#                       scripts/fuzz_seeds.py makes with the command-line
#                       hosts, and fails on any finding.
set(TOLVAR_FUZZ_SECONDS 12 CACHE STRING "Seconds each fuzz target runs in the test command")
set(TOLVAR_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz CACHE INTERNAL "")

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The seeds, made once per run of the tests by the tree's own hosts.
function(tolvar_fuzz_seeds kind)
  add_test(NAME fuzz_seeds
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/fuzz_seeds.py ${kind} ${CMAKE_BINARY_DIR}
            ${TOLVAR_FUZZ_DIR}/seeds)
  set_tests_properties(fuzz_seeds PROPERTIES LABELS fuzz FIXTURES_SETUP fuzz_seeds)
endfunction()

# tolvar_add_fuzzer(<name> REGRESSIONS <folder> SOURCES ... LIBRARIES ...)
function(tolvar_add_fuzzer name)
  cmake_parse_arguments(FUZZ "" "REGRESSIONS" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${FUZZ_SOURCES})
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name}_regressions
    COMMAND ${CMAKE_COMMAND} -DMODE=replay -DFUZZER=$<TARGET_FILE:${name}> -DCASES=${FUZZ_REGRESSIONS}
            -DWORK=${TOLVAR_FUZZ_DIR}/${name} -P ${CMAKE_SOURCE_DIR}/cmake/run_fuzzer.cmake)
  add_test(NAME ${name}_run
    COMMAND ${CMAKE_COMMAND} -DMODE=fuzz -DFUZZER=$<TARGET_FILE:${name}> -DSECONDS=${TOLVAR_FUZZ_SECONDS}
            -DSEEDS=${TOLVAR_FUZZ_DIR}/seeds/${name} -DCASES=${FUZZ_REGRESSIONS} -DWORK=${TOLVAR_FUZZ_DIR}/${name}
            -P ${CMAKE_SOURCE_DIR}/cmake/run_fuzzer.cmake)
  set_tests_properties(${name}_regressions PROPERTIES LABELS fuzz)
  set_tests_properties(${name}_run PROPERTIES LABELS fuzz FIXTURES_REQUIRED fuzz_seeds
    TIMEOUT 600)
endfunction()
