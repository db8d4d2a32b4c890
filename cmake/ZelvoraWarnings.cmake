# Compiler warnings for everything this tree builds: the core, the app library, the host
# program, the tests, the benchmarks, the reference service, the box simulator and the fuzz
# targets. Set once for the top directory before any target is made; no third-party code is
# compiled here, so the flags reach only our sources and the code Qt generates for them.

# The default preset turns it on, so that CI and a developer's build compile alike and share the
# compiler cache.
option(ZELVORA_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

# Kept beyond -Wall -Wextra because each finding is a real fault or costs little to keep clean:
# deleting through a base without a virtual destructor, a derived function hiding a virtual
# overload, a name hiding another one in reach, casting const away, falling into the next case
# unannounced, an override without `override` that silently stops overriding when the base
# changes.
add_compile_options(
    -Wall
    -Wextra
    -Wnon-virtual-dtor
    -Woverloaded-virtual
    -Wshadow
    -Wcast-qual
    -Wimplicit-fallthrough
    -Wsuggest-override)

# GCC 12 also reports a designated initializer that leaves members to their default member
# initializers, which is the very reason the records and tests use designated initializers.
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>)

# The C++ that qmlcachegen writes for the QML files declares its parameters again in every
# compiled binding, so -Wshadow reports hundreds of lines in code we cannot change. Only those
# generated sources are excused; the walk runs once every directory has made its targets.
function(_zelvora_excuse_generated_qml directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "/\\.rcc/qmlcache/.*\\.cpp$")
        if(sources)
            set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
                PROPERTIES COMPILE_OPTIONS -Wno-shadow)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        _zelvora_excuse_generated_qml(${subdirectory})
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _zelvora_excuse_generated_qml
    ${PROJECT_SOURCE_DIR})

if(ZELVORA_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()
