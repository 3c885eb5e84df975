# lumarind_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest runner discovered by CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

function(lumarind_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  # No test reaches the desktop's session bus: a Save As left unanswered must never show a
  # real dialog.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "LUMARIND_SYSTEM_ROOT=${CMAKE_BINARY_DIR}/test-system-root"
                                  ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=set:disabled:")
endfunction()
