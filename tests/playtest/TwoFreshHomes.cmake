# Included by the whole-game checks: runs SCRIPT on two fresh homes under WORK (home1, home2) with
# PROJECT's scenes; both runs must succeed and answer alike. Leaves the answers in `out1`.
file(REMOVE_RECURSE ${WORK})
foreach(run 1 2)
    execute_process(COMMAND ${PLAYTEST} --home ${WORK}/home${run} --project ${PROJECT} ${SCRIPT}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out${run} ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "run ${run} failed (${status}):\n${out${run}}\n${err}")
    endif()
endforeach()
if(NOT out1 STREQUAL out2)
    message(FATAL_ERROR "the two runs answered differently:\n--- first\n${out1}\n--- second\n${out2}")
endif()
