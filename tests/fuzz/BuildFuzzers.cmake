# Configures (once) and builds the clang build of the fuzz targets.
if(NOT EXISTS ${BINARY}/CMakeCache.txt)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC}
                -DHANDHOLD_FUZZ=ON -DHANDHOLD_TESTS=OFF -DHANDHOLD_BENCH=OFF -DHANDHOLD_SANITIZE=OFF
                -DHANDHOLD_WARNINGS_AS_ERRORS=OFF
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(REMOVE ${BINARY}/CMakeCache.txt)
        message(FATAL_ERROR "configuring the fuzz build failed (${status})")
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target fuzz_targets --parallel ${JOBS}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "building the fuzz targets failed (${status})")
endif()
