# The system information page over a fake source.
list(APPEND NORVA_SHELL_TEST_SOURCES system_info_test.cpp)
