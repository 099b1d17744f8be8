# The roll-up strip on the offscreen platform: rolling per edge, drags, the roll document.
list(APPEND NORVA_SHELL_TEST_SOURCES roll_image_test.cpp)
