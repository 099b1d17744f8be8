# The desktop heart widget and its advice window.
list(APPEND NORVA_SHELL_TEST_SOURCES heart_widget_test.cpp)
