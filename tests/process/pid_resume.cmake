# The PID summary window over fake windows and processes.
target_sources(process_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/pid_resume_window_test.cpp)
