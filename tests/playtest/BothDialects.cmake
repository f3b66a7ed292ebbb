# Draws a scene with desktop GL 3.3 and with GL ES 3.0 and fails unless both runs succeed, log no
# error, and their pictures agree within a small tolerance.
set(folder ${WORK}/dialects-${NAME})
file(REMOVE_RECURSE ${folder})
foreach(dialect desktop es)
    file(MAKE_DIRECTORY ${folder}/${dialect})
    set(flags)
    if(dialect STREQUAL "es")
        set(flags --gles)
    endif()
    execute_process(COMMAND ${PLAYTEST} ${flags} --size 480x320 --home ${folder}/${dialect}/home --boot ${SCENE} ${SCRIPT}
                    WORKING_DIRECTORY ${folder}/${dialect}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the ${dialect} run failed (${status}):\n${out}\n${err}")
    endif()
    if(out MATCHES "\"level\":\"(error|exception)\"")
        message(FATAL_ERROR "the ${dialect} run logged errors:\n${out}")
    endif()
endforeach()
execute_process(COMMAND ${DIFF} ${folder}/desktop/frame.png ${folder}/es/frame.png 1.0 0.005
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the two dialects drew differently: ${out}${err}")
endif()
message(STATUS "${out}")
