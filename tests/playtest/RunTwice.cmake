# Runs a playtest script twice and fails unless both runs succeed with the same answers.
foreach(run 1 2)
    execute_process(COMMAND ${PLAYTEST} --boot ${SCENE} ${SCRIPT}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out${run} ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "run ${run} failed (${status}):\n${out${run}}\n${err}")
    endif()
endforeach()
if(NOT out1 STREQUAL out2)
    message(FATAL_ERROR "the two runs answered differently:\n--- first\n${out1}\n--- second\n${out2}")
endif()
# With QUIET set, the script's answers must hold no logged error or exception.
if(QUIET AND out1 MATCHES "\"level\":\"(error|exception)\"")
    message(FATAL_ERROR "the run logged errors:\n${out1}")
endif()
message(STATUS "${out1}")
