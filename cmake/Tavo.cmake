# Helpers shared by every folder's CMakeLists.

# Sources of a folder, picked up by pattern so that adding a file needs no list edit.
function(tavo_glob_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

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
    PROPERTIES TIMEOUT 900)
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
