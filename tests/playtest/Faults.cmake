# Runs the refusals script twice on fresh homes: both runs must succeed alike, and the one error
# logged must be the refused forced level.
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
set(refusal [[{"level":"error","text":"sceneIndex is no level, refused  sceneIndex=0","context":"menu (VoMenuPanel)"}]])
string(FIND "${out1}" "${refusal}" at)
string(REPLACE "${refusal}" "" rest "${out1}")
if(at EQUAL -1 OR rest MATCHES "\"level\":\"(error|exception)\"")
    message(FATAL_ERROR "expected the refused level as the only error:\n${out1}")
endif()
