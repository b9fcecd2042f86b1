# Runs one libFuzzer target (see Fuzzing.cmake).
#   MODE=replay  every file in CASES once; fails if any of them fails.
#   MODE=fuzz    SECONDS of fuzzing: corpus in WORK/corpus, seeds from SEEDS
#                and CASES, findings written to WORK/findings.
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/findings)
if(MODE STREQUAL "replay")
  file(GLOB cases LIST_DIRECTORIES false ${CASES}/*)
  list(FILTER cases EXCLUDE REGEX "README")
  if(NOT cases)
    message(STATUS "no regression cases in ${CASES}")
    return()
  endif()
  execute_process(COMMAND ${FUZZER} ${cases} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "a regression case of ${CASES} fails again (${result})")
  endif()
  list(LENGTH cases count)
  message(STATUS "${count} regression case(s) of ${CASES} pass")
else()
  set(dirs ${WORK}/corpus)
  foreach(dir ${SEEDS} ${CASES})
    if(IS_DIRECTORY ${dir})
      list(APPEND dirs ${dir})
    endif()
  endforeach()
  execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=3072
                          -print_final_stats=1 -artifact_prefix=${WORK}/findings/ ${dirs}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the fuzzer found a failing input: see ${WORK}/findings; add it to ${CASES} "
                        "once it is mended, so that every run replays it")
  endif()
endif()
