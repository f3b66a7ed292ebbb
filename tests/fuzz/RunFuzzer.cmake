# Runs one fuzz target for RUNS inputs, starting from its seeds; new inputs go to a fresh WORK folder,
# never into the seeds. The fixed seed makes the run repeat.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=4096 -timeout=20 -rss_limit_mb=2048
                        -print_final_stats=1 ${WORK} ${SEEDS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${status}):\n${out}\n${err}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" executed "${err}")
message(STATUS "${executed}")
