# The file properties dialog on real temporary files and links.
list(APPEND NORVA_SHELL_TEST_SOURCES file_properties_dialog_test.cpp)
