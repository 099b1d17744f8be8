target_sources(core_tests PRIVATE
  idle_detector_test.cpp
  object_properties_test.cpp
  scrambler_test.cpp
  skin_names_test.cpp
  text_roll_test.cpp
  util_format_test.cpp
  util_paths_test.cpp
  util_text_test.cpp
  version_info_test.cpp
)
