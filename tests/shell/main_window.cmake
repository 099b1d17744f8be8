list(APPEND NORVA_SHELL_TEST_SOURCES main_window_test.cpp)
list(APPEND NORVA_SHELL_TEST_LIBS norva_shell)
