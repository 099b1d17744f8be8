# Tests of the memory history and of its chart, drawn offscreen.
target_sources(process_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/mem_history_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/memory_chart_test.cpp
)
