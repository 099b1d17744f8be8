target_sources(core_tests PRIVATE
  file_classes_test.cpp
  file_search_test.cpp
  mask_match_test.cpp
)
