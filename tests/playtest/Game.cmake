# Plays the whole game on two fresh homes (the answers must agree bit for bit, with no error logged),
# then a second process on the first run's home, which must go on from what the first one stored.
include(${CMAKE_CURRENT_LIST_DIR}/TwoFreshHomes.cmake)
if(out1 MATCHES "\"level\":\"(error|exception)\"")
    message(FATAL_ERROR "the game logged errors:\n${out1}")
endif()
execute_process(COMMAND ${PLAYTEST} --home ${WORK}/home1 --project ${PROJECT} ${AGAIN}
                RESULT_VARIABLE status OUTPUT_VARIABLE again ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the second process failed (${status}):\n${again}\n${err}")
endif()
if(again MATCHES "\"level\":\"(error|exception)\"")
    message(FATAL_ERROR "the second process logged errors:\n${again}")
endif()
message(STATUS "${out1}\n${again}")
