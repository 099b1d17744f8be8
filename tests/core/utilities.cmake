target_sources(core_tests PRIVATE
  scrambler_test.cpp
  util_format_test.cpp
  util_paths_test.cpp
  util_text_test.cpp
)
