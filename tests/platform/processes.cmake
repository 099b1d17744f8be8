# Tests of the processes part of the platform layer.
norva_add_test(platform_tests MAIN core
  SOURCES processes_test.cpp
  LIBS norva_platform norva_core)
