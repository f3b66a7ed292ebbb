# Feeds SCRIPT to the runner on standard input (so it goes on after a failure) with a home folder of
# known files, and fails unless the answers are exactly those in ANSWERS.
set(home ${WORK}/home)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${home}/data/prefs.json [[{"ints": {"best": 12}, "floats": {"volume": 0.5}, "strings": {"player": "Ada"}}]])
file(WRITE ${home}/data/notes.txt "first line\nsecond line\n")
file(WRITE ${WORK}/outside.txt "not the runner's")
execute_process(COMMAND ${PLAYTEST} --home ${home} --boot ${SCENE} INPUT_FILE ${SCRIPT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${ANSWERS} want)
if(NOT out STREQUAL want)
    file(WRITE ${WORK}/got.txt "${out}")
    message(FATAL_ERROR "the answers differ from ${ANSWERS} (got ${WORK}/got.txt):\n${out}\n${err}")
endif()
