# Unit tests of the terminal side: code page, key decoder, renderer, terminal.
add_executable(platform_tests
  cp437_test.cpp
  key_decoder_test.cpp
  renderer_test.cpp
  terminal_test.cpp
)
target_link_libraries(platform_tests PRIVATE qv_platform qv_test_support util)
gtest_discover_tests(platform_tests)
