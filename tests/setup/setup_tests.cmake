# Included from the CMakeLists beside it.
add_executable(setup_screen_tests ${CMAKE_CURRENT_LIST_DIR}/setup_screen_test.cpp)
target_include_directories(setup_screen_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/shell)
target_link_libraries(setup_screen_tests PRIVATE qv_setup qv_test_support)
gtest_discover_tests(setup_screen_tests)
