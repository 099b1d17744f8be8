# Tests of the memory monitor: its lists over fakes, its pages offscreen, real windows under Xvfb.
target_sources(process_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/mem_proc_man_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mem_monitor_test.cpp
)
target_sources(process_system_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/mem_monitor_system_test.cpp
)
target_sources(process_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/services_man_test.cpp
)
target_sources(process_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/services_page_test.cpp
)
# The services tab against a mock service manager on a private bus: no display needed.
target_sources(process_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/services_system_test.cpp
)
target_compile_definitions(process_tests PRIVATE MOCK_SYSTEMD_EXE="$<TARGET_FILE:mock_systemd>")
add_dependencies(process_tests mock_systemd)
