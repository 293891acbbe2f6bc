# Helpers that keep the per-folder CMakeLists short.
#
#   lmb_layer(<name> [QT] [DEPS <targets>...])
#       A library `lmb_<name>` from every .cpp/.h of the current folder except main.cpp.
#       Headers are included as "<folder>/<file>.h". A folder without sources yet gives an INTERFACE
#       library, so dependants link either way.
#   lmb_program(<name> SOURCES <files>... [QT] [DEPS <targets>...])
#       A program in the install tree (build/dist/).
#
# Both follow cmake/layer_rules.txt for the folder of src/ they are in: they refuse a link the rule
# does not allow (another layer's library the folder may not use, or Qt in a standard-C++ folder), and
# the include path holds the folder and what its rule allows, through the rules of those folders in
# turn (their headers include what they use), and nothing else of src/.
#
#   lmb_gtest(<name> [QT] [DEPS <targets>...])
#       One GoogleTest program from every *.cpp of the current folder except tst_*.cpp, each test
#       registered with ctest; every tst_*.cpp is a Qt Test program of its own.

set(LMB_SRC_ROOT ${PROJECT_SOURCE_DIR}/src)

# The layer rules: LMB_LAYER_USES_<folder> (the folders it may use) and LMB_LAYER_QT_<folder>.
set(LMB_LAYER_RULES ${PROJECT_SOURCE_DIR}/cmake/layer_rules.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LMB_LAYER_RULES})
file(STRINGS ${LMB_LAYER_RULES} _lmb_rule_lines REGEX "^[a-z0-9_]+( qt)?:")
set(LMB_LAYERS)
foreach(_line IN LISTS _lmb_rule_lines)
    string(REGEX MATCH "^([a-z0-9_]+)( qt)?:(.*)$" _match "${_line}")
    set(_folder ${CMAKE_MATCH_1})
    separate_arguments(_uses UNIX_COMMAND "${CMAKE_MATCH_3}")
    set(LMB_LAYER_USES_${_folder} ${_uses})
    if(CMAKE_MATCH_2)
        set(LMB_LAYER_QT_${_folder} ON)
    else()
        set(LMB_LAYER_QT_${_folder} OFF)
    endif()
    list(APPEND LMB_LAYERS ${_folder})
endforeach()

# The folder of src/ that the current CMakeLists belongs to (src/player/bindings: player).
function(_lmb_folder out)
    file(RELATIVE_PATH rel ${LMB_SRC_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*$" "" folder "${rel}")
    set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Stops the configuration when `folder` links what its rule does not allow.
function(_lmb_check_layer folder)
    if(NOT folder IN_LIST LMB_LAYERS)
        message(FATAL_ERROR "src/${folder} has no line in cmake/layer_rules.txt")
    endif()
    foreach(dep IN LISTS ARGN)
        if(dep MATCHES "^lmb_(.+)$")
            get_property(used GLOBAL PROPERTY LMB_FOLDER_OF_${dep})
            if(NOT used)
                set(used ${CMAKE_MATCH_1})
            endif()
            if(NOT used STREQUAL folder AND NOT used IN_LIST LMB_LAYER_USES_${folder})
                message(FATAL_ERROR "src/${folder} may not use src/${used} (cmake/layer_rules.txt)")
            endif()
        elseif(dep MATCHES "^(Qt6::|QScintilla::)" AND NOT LMB_LAYER_QT_${folder})
            message(FATAL_ERROR "src/${folder} is standard C++ only and may not use ${dep}")
        endif()
    endforeach()
endfunction()

# The include root of a folder: links to the folder and to every folder its rule reaches.
function(_lmb_include_root folder out)
    set(reach ${folder})
    set(todo ${folder})
    while(todo)
        list(POP_FRONT todo next)
        foreach(used IN LISTS LMB_LAYER_USES_${next})
            if(NOT used IN_LIST reach)
                list(APPEND reach ${used})
                list(APPEND todo ${used})
            endif()
        endforeach()
    endwhile()
    set(root ${CMAKE_BINARY_DIR}/layers/${folder})
    file(MAKE_DIRECTORY ${root})
    foreach(f IN LISTS reach)
        if(NOT EXISTS ${root}/${f} AND EXISTS ${LMB_SRC_ROOT}/${f})
            file(CREATE_LINK ${LMB_SRC_ROOT}/${f} ${root}/${f} SYMBOLIC)
        endif()
    endforeach()
    set(${out} ${root} PARENT_SCOPE)
endfunction()

function(_lmb_qt_target target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON AUTOUIC OFF)
endfunction()

function(lmb_layer name)
    cmake_parse_arguments(A "QT" "" "DEPS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                     ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
    set(cpp ${srcs})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    set(target lmb_${name})
    _lmb_folder(folder)
    _lmb_check_layer(${folder} ${A_DEPS})
    _lmb_include_root(${folder} root)
    set_property(GLOBAL PROPERTY LMB_FOLDER_OF_${target} ${folder})
    if(cpp)
        add_library(${target} STATIC ${srcs})
        target_include_directories(${target} PUBLIC ${root})
        target_link_libraries(${target} PUBLIC ${A_DEPS})
        if(A_QT)
            _lmb_qt_target(${target})
        endif()
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${root})
        target_link_libraries(${target} INTERFACE ${A_DEPS})
    endif()
endfunction()

function(lmb_program name)
    cmake_parse_arguments(A "QT" "" "SOURCES;DEPS" ${ARGN})
    _lmb_folder(folder)
    _lmb_check_layer(${folder} ${A_DEPS})
    _lmb_include_root(${folder} root)
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${root})
    target_link_libraries(${name} PRIVATE ${A_DEPS})
    if(A_QT)
        _lmb_qt_target(${name})
    endif()
endfunction()

# Every test runs with a throw-away home, registry and temporary folder under the build tree, so a
# test that forgets to make its own never touches the developer's settings.
set(LMB_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
set(LMB_TEST_ENV
    "QT_QPA_PLATFORM=offscreen"
    "SDL_AUDIODRIVER=dummy"
    "HOME=${LMB_TEST_HOME}"
    "XDG_CONFIG_HOME=${LMB_TEST_HOME}/config"
    "XDG_DATA_HOME=${LMB_TEST_HOME}/share"
    "XDG_RUNTIME_DIR=${LMB_TEST_HOME}/run"
    "LMB_REGISTRY=${LMB_TEST_HOME}/registry.reg"
    "TMPDIR=${LMB_TEST_HOME}/tmp"
    "LMB_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "LMB_DIST_DIR=${LMB_DIST_DIR}")

function(lmb_gtest name)
    cmake_parse_arguments(A "QT" "" "DEPS" ${ARGN})
    file(MAKE_DIRECTORY ${LMB_TEST_HOME}/run ${LMB_TEST_HOME}/tmp)
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    set(gsrc ${all})
    list(FILTER gsrc EXCLUDE REGEX "/tst_[^/]*\\.cpp$")
    set(qsrc ${all})
    list(FILTER qsrc INCLUDE REGEX "/tst_[^/]*\\.cpp$")
    if(gsrc)
        set(target test_${name})
        add_executable(${target} ${gsrc})
        target_include_directories(${target} PRIVATE ${LMB_SRC_ROOT} ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(${target} PRIVATE ${A_DEPS} lmb_testsupport GTest::gtest GTest::gtest_main)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        if(A_QT)
            _lmb_qt_target(${target})
        endif()
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "${LMB_TEST_ENV}" TIMEOUT 300)
    endif()
    foreach(src ${qsrc})
        get_filename_component(base ${src} NAME_WE)
        set(target ${name}_${base})
        add_executable(${target} ${src})
        target_include_directories(${target} PRIVATE ${LMB_SRC_ROOT} ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(${target} PRIVATE ${A_DEPS} lmb_testsupport Qt6::Test)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        _lmb_qt_target(${target})
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES ENVIRONMENT "${LMB_TEST_ENV}" TIMEOUT 300)
    endforeach()
endfunction()
