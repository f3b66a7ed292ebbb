# A boot scene that is no JSON: the answer on standard output, the file, line and reason on standard
# error. A broken preference file found at start is in the first `log`.
set(home ${WORK}/home)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${home}/data)
file(WRITE ${WORK}/broken.json "{\n  \"objects\": [\n    {\"name\": \"a\",,}\n  ]\n}\n")
execute_process(COMMAND ${PLAYTEST} --home ${home} --boot ${WORK}/broken.json
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err INPUT_FILE /dev/null)
if(status EQUAL 0 OR NOT out STREQUAL "{\"ok\":false,\"error\":\"the boot scene did not load\"}\n")
    message(FATAL_ERROR "a broken boot scene answered ${status}:\n${out}")
endif()
if(NOT err MATCHES "malformed JSON  file=${WORK}/broken.json  line=3  reason=")
    message(FATAL_ERROR "standard error does not say why the boot scene did not load:\n${err}")
endif()

file(WRITE ${home}/data/prefs.json "{\"ints\": {\"best\": 1.5}}")
file(WRITE ${WORK}/log.play "log\n")
execute_process(COMMAND ${PLAYTEST} --home ${home} --boot ${SCENE} ${WORK}/log.play
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "Preferences entry dropped")
    message(FATAL_ERROR "the first log lacks what the preference store said at start (${status}):\n${out}\n${err}")
endif()
