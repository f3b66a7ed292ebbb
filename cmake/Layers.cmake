# Each layer sees only the layers below it. A layer's include root is a folder of links made here,
# so `#include "game/..."` from the engine, or an engine module's private library header from the
# game, fails to compile instead of silently working.
set(HANDHOLD_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

function(handhold_layer_root layer)
    set(root ${HANDHOLD_INCLUDE_ROOT}/${layer})
    file(MAKE_DIRECTORY ${root})
    foreach(dir IN LISTS ARGN)
        if(NOT EXISTS ${root}/${dir} AND NOT IS_SYMLINK ${root}/${dir})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
        endif()
    endforeach()
endfunction()

handhold_layer_root(engine engine)
handhold_layer_root(framework engine foundation)
handhold_layer_root(game engine foundation character ui game network)

function(handhold_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
    if(HANDHOLD_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The same inputs give the same frames bit for bit on every machine: no fused multiply-adds.
add_compile_options(-ffp-contract=off)

if(HANDHOLD_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Shared libraries resolve every symbol when they are linked, so a missing dependency fails there.
# Not in the fuzz build: clang keeps its sanitizer runtimes in the executable, not in each library.
set(HANDHOLD_NO_UNDEFINED -Wl,--no-undefined)
if(HANDHOLD_FUZZ)
    set(HANDHOLD_NO_UNDEFINED)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# An engine module: src/engine/<name>/, target engine_<name>.
function(handhold_engine_module name)
    cmake_parse_arguments(M "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    # Shared, so that every class's registration runs even when no code names the class (scene files
    # name them), and so a missing dependency fails at link time.
    add_library(engine_${name} SHARED ${M_SOURCES})
    target_link_options(engine_${name} PRIVATE ${HANDHOLD_NO_UNDEFINED})
    target_include_directories(engine_${name} PUBLIC ${HANDHOLD_INCLUDE_ROOT}/engine)
    target_link_libraries(engine_${name} PUBLIC ${M_PUBLIC_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    handhold_warnings(engine_${name})
endfunction()
