# Three things that make the build quick without changing what is built:
#
# ccache, when it is installed, in front of the compiler: a build folder made
# anew (a fresh clone, a removed build/) compiles only what changed. The
# sloppiness lets it cache files compiled with the precompiled header below.
# A launcher the caller chose (-DCMAKE_CXX_COMPILER_LAUNCHER=...) is kept.
#
# Precompiled Qt headers, compiled once per build folder and reused by every
# target that builds on widgets: without them each of about a hundred files
# parses the same Qt headers again. Two of them: the windows' Qt headers for
# the programs' libraries, and the same with QtTest for the test programs, so
# that the programs' code never sees the test library. GCC uses a
# precompiled header only when the flags that shape the code (-fPIC,
# sanitizers, the defines it reads) are the ones it was made with; every
# target here gets the same project-wide flags, and -Winvalid-pch (which
# CMake adds) warns should one ever differ.
#
# gold for the test programs (quillon_link_quickly below).
option(QUILLON_PRECOMPILED_QT "Precompile the Qt headers once for the windows and the tests" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
endif()

# QtTest defines the test's source and build folder for QFINDTESTDATA, a
# different path in each test folder, and its headers read them: with them
# the tests of different folders could not share a precompiled header (nor
# ccache's results between two clones). No test here finds its data that way.
get_target_property(test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${test_definitions}")

set(QUILLON_PRECOMPILED_WINDOW_HEADERS
    <QAbstractButton> <QApplication> <QByteArray> <QComboBox> <QCoreApplication>
    <QDialog> <QDir> <QEvent> <QFile> <QFileInfo> <QFont> <QImage> <QLabel>
    <QLineEdit> <QList> <QMessageBox> <QObject> <QPainter> <QPointer>
    <QProcess> <QPushButton> <QRect> <QRegularExpression> <QScreen>
    <QScrollArea> <QString> <QStringList> <QTemporaryDir> <QTimer> <QWidget>)

# quillon_add_pch_host(<name> <Qt libraries> HEADERS <headers...>)
function(quillon_add_pch_host name)
    cmake_parse_arguments(H "" "" "LIBRARIES;HEADERS" ${ARGN})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Holds the precompiled Qt headers.\n")
    add_library(${name} OBJECT ${source})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE ${H_LIBRARIES})
    target_precompile_headers(${name} PRIVATE ${H_HEADERS})
endfunction()

if(QUILLON_PRECOMPILED_QT)
    quillon_add_pch_host(quillon_qt_pch LIBRARIES Qt6::Widgets HEADERS ${QUILLON_PRECOMPILED_WINDOW_HEADERS})
    quillon_add_pch_host(quillon_qt_test_pch LIBRARIES Qt6::Widgets Qt6::Test
                         HEADERS ${QUILLON_PRECOMPILED_WINDOW_HEADERS} <QTest>)
endif()

# quillon_use_precompiled_qt([TESTS] <target>...): compile the targets with
# the precompiled Qt headers, those of the tests with TESTS. Only for targets
# that link Qt6::Widgets, so the layers without widgets (the data file,
# scoring) never see widget headers.
function(quillon_use_precompiled_qt)
    if(NOT QUILLON_PRECOMPILED_QT)
        return()
    endif()
    cmake_parse_arguments(U "TESTS" "" "" ${ARGN})
    set(host quillon_qt_pch)
    if(U_TESTS)
        set(host quillon_qt_test_pch)
    endif()
    foreach(target ${U_UNPARSED_ARGUMENTS})
        target_precompile_headers(${target} REUSE_FROM ${host})
        # A program keeps its QObject classes in its .cpp (their moc output
        # included there), so its own moc file is empty: loading the
        # precompiled header for it would cost more than it saves.
        get_target_property(type ${target} TYPE)
        get_target_property(automoc ${target} AUTOMOC)
        if(type STREQUAL "EXECUTABLE" AND automoc)
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                                        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

# quillon_link_quickly(<target>...): link the executables among the targets
# with gold, which links a test program in about half the time of the
# default linker; a change to a shared library relinks every test program.
# The programs users get keep the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold QUILLON_HAS_GOLD)
function(quillon_link_quickly)
    if(NOT QUILLON_HAS_GOLD)
        return()
    endif()
    foreach(target ${ARGN})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_options(${target} PRIVATE -fuse-ld=gold)
        endif()
    endforeach()
endfunction()

# The compiled targets defined in a folder and the folders below it.
function(quillon_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    set(compiled)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
            list(APPEND compiled ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        quillon_targets_below(${subdir} below)
        list(APPEND compiled ${below})
    endforeach()
    set(${out} ${compiled} PARENT_SCOPE)
endfunction()
