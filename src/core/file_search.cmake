# Sources of the file search part of the core; listed here so that work on it stays apart.
target_sources(norva_core PRIVATE
  file_classes.h file_classes.cpp
  file_search.h file_search.cpp
  mask_match.h mask_match.cpp
  stop_flag.h stop_flag.cpp
)
