# Fuzzes for a few seconds; new inputs and crash artifacts stay in the build tree.
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=5 -timeout=10 -rss_limit_mb=1024 "-artifact_prefix=${WORK}/artifacts/"
          "${WORK}/corpus" "${SEEDS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer failed (${result}); see ${WORK}/artifacts")
endif()
