# Helpers shared by every folder's CMakeLists.

# Sources of a folder, picked up by pattern so that adding a file needs no list edit.
function(tavo_glob_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# How long one test case may run, in seconds, before CTest stops it as hung. The slowest case takes
# a few seconds, far less than this even in the sanitizer build on two loaded cores; a case that
# hangs (a modal dialog no script answers is already failed by the test main) fails fast instead of
# using up CI's time.
set(TAVO_TEST_TIMEOUT 120 CACHE STRING "Seconds one test case may run before CTest stops it")

# One GoogleTest executable per target, each case registered with CTest. Pass QT for tests that
# need a QApplication.
# Every case runs with a private home, configuration and cache folder (see testing/TestMain.cpp),
# and Qt cases run offscreen unless QT_QPA_PLATFORM says otherwise.
function(tavo_add_gtest name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TAVO_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} tavotesting_qt GTest::gtest GTest::gmock Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} tavotesting GTest::gtest GTest::gmock)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${TAVO_TEST_TIMEOUT})
  # Where the built program and plug-ins are, and the source tree (for generators and fixtures).
  target_compile_definitions(${name} PRIVATE
    TAVO_BIN_DIR="${TAVO_BIN_DIR}" TAVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TAVO_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests")
endfunction()

# A reader or processing plug-in: a module loaded with dlopen, exporting plain C functions.
function(tavo_add_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${TAVO_BIN_DIR}/plugins)
endfunction()

# A static library of a window folder: every .cpp below ROOT except those under tests/ and the
# paths matched by EXCLUDE (folders that build targets of their own). Each tests/ folder below ROOT
# becomes one test executable, named after the library and the folder (tavoshell_preferences_tests).
# Nothing is made while the folder holds no source yet.
function(tavo_add_window_library name)
  cmake_parse_arguments(W "" "ROOT" "EXCLUDE;LIBS;TEST_LIBS" ${ARGN})
  set(CMAKE_AUTOMOC ON)
  set(CMAKE_AUTOUIC ON)
  set(CMAKE_AUTORCC ON)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${W_ROOT}/*.cpp ${W_ROOT}/*.ui ${W_ROOT}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/tests/")
  foreach(_ex IN LISTS W_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "^${W_ROOT}/${_ex}")
  endforeach()
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _src)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${W_LIBS})
  if(NOT TAVO_BUILD_TESTS)
    return()
  endif()
  # A window folder may sit one level deeper, beside the headless library it shows (database/ui).
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${W_ROOT}/*/*/tests/*.cpp ${W_ROOT}/*/tests/*.cpp ${W_ROOT}/tests/*.cpp)
  # Sub-folders of a tests/ folder hold what the tests build or read (test modules, fixtures).
  list(FILTER _tests EXCLUDE REGEX "/tests/[^/]+/")
  foreach(_ex IN LISTS W_EXCLUDE)
    list(FILTER _tests EXCLUDE REGEX "^${W_ROOT}/${_ex}")
  endforeach()
  set(_dirs "")
  foreach(_t IN LISTS _tests)
    get_filename_component(_d ${_t} DIRECTORY)
    list(APPEND _dirs ${_d})
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  foreach(_d IN LISTS _dirs)
    file(RELATIVE_PATH _rel ${W_ROOT} ${_d})
    string(REGEX REPLACE "/?tests$" "" _rel "${_rel}")
    string(REPLACE "/" "_" _rel "${_rel}")
    if(_rel STREQUAL "")
      set(_exe ${name}_tests)
    else()
      set(_exe ${name}_${_rel}_tests)
    endif()
    file(GLOB _exe_src CONFIGURE_DEPENDS ${_d}/*.cpp)
    tavo_add_gtest(${_exe} QT SOURCES ${_exe_src} LIBS ${name} ${W_TEST_LIBS})
  endforeach()
endfunction()
