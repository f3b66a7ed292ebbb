# Runs the refusals script twice on fresh homes: both runs must succeed alike, and the one error
# logged must be the refused forced level.
include(${CMAKE_CURRENT_LIST_DIR}/TwoFreshHomes.cmake)
set(refusal [[{"level":"error","text":"sceneIndex is no level, refused  sceneIndex=0","context":"menu (VoMenuPanel)"}]])
string(FIND "${out1}" "${refusal}" at)
string(REPLACE "${refusal}" "" rest "${out1}")
if(at EQUAL -1 OR rest MATCHES "\"level\":\"(error|exception)\"")
    message(FATAL_ERROR "expected the refused level as the only error:\n${out1}")
endif()
