# Unit tests of the terminal side: code page, key decoder, renderer, terminal.
add_executable(platform_tests
  cp437_test.cpp
  key_decoder_test.cpp
  renderer_test.cpp
  terminal_test.cpp
)
target_link_libraries(platform_tests PRIVATE qv_platform qv_test_support util)
gtest_discover_tests(platform_tests)

# The real program end to end (tmux for the terminal; skipped without it).
add_executable(platform_e2e_tests program_e2e_test.cpp)
target_link_libraries(platform_e2e_tests PRIVATE qv_test_support)
target_compile_definitions(platform_e2e_tests PRIVATE QV_PROGRAM="$<TARGET_FILE:quorvel>")
add_dependencies(platform_e2e_tests quorvel)
gtest_discover_tests(platform_e2e_tests)
