# Precompiled headers: the Qt, standard-library and JSON headers that most of our sources
# include, parsed once per library instead of once per source. Every test reuses one of two
# such headers (the core's or the screens') instead of parsing them again or making its own.
option(ZELVORA_PRECOMPILED_HEADERS "Precompile the common Qt, standard and JSON headers" ON)

set(ZELVORA_CORE_HEADERS
    <QByteArray> <QDateTime> <QDebug> <QHash> <QList> <QObject> <QPointer> <QString>
    <QStringList> <QUrl> <QVariant>
    <algorithm> <chrono> <functional> <memory> <optional> <string> <utility> <vector>
    <nlohmann/json.hpp> <qcoro/qcorotask.h>)
# The reference service: Qt Core and Network with JSON, no coroutines.
set(ZELVORA_SERVICE_HEADERS
    <QByteArray> <QDateTime> <QHash> <QList> <QObject> <QString> <QStringList> <QTcpSocket>
    <functional> <optional> <nlohmann/json.hpp>)
set(ZELVORA_SCREENS_HEADERS ${ZELVORA_CORE_HEADERS}
    <QAbstractListModel> <QGuiApplication> <QQmlEngine> <QQuickItem> <QQuickWindow>
    <QtQml/qqmlregistration.h>)

# zelvora_precompile(<target> CORE|SCREENS|SERVICE): precompiles the list for a target of ours.
function(zelvora_precompile target kind)
    if(ZELVORA_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ZELVORA_${kind}_HEADERS})
    endif()
endfunction()

# zelvora_test_headers(): makes the tests' two headers, each in a small library that links what
# such a test links, so that the compiler accepts it for each of them. Called before the tests
# are made.
function(zelvora_test_headers)
    if(NOT ZELVORA_PRECOMPILED_HEADERS)
        return()
    endif()
    foreach(kind CORE SCREENS)
        string(TOLOWER ${kind} lower)
        set(holder zelvora_${lower}_test_headers)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${holder}.cpp "// Makes a precompiled header.\n")
        add_library(${holder} STATIC ${CMAKE_CURRENT_BINARY_DIR}/${holder}.cpp)
        if(kind STREQUAL "CORE")
            target_link_libraries(${holder} PRIVATE zelvora_core)
        else()
            target_link_libraries(${holder} PRIVATE zelvora_app)
        endif()
        # What linking Qt6::Test gives a test, except the folder macros that differ per test
        # and that the compiler would hold against the header; no header of the list reads them.
        target_include_directories(${holder} PRIVATE
            $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${holder} PRIVATE QT_TESTLIB_LIB)
        target_precompile_headers(${holder} PRIVATE ${ZELVORA_${kind}_HEADERS})
    endforeach()
endfunction()

# zelvora_precompile_like_tests(<target> CORE|SCREENS): the target reuses the tests' header of
# that kind.
function(zelvora_precompile_like_tests target kind)
    if(ZELVORA_PRECOMPILED_HEADERS)
        string(TOLOWER ${kind} lower)
        target_precompile_headers(${target} REUSE_FROM zelvora_${lower}_test_headers)
        # A test includes its own moc output, so the file moc makes for the target is empty;
        # loading the header for it would cost seconds for each test.
        get_target_property(binary_dir ${target} BINARY_DIR)
        set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
            TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()
