# Sources of the utilities part of the core; listed here so that work on it stays apart.
target_sources(norva_core PRIVATE
  idle_detector.h idle_detector.cpp
  object_properties.h object_properties.cpp
  process_util.h process_util.cpp
  scrambler_keys.h
  scrambler.h scrambler.cpp
  skin_names.h skin_names.cpp
  text_roll.h text_roll.cpp
  util_format.h util_format.cpp
  util_paths.h util_paths.cpp
  util_text.h util_text.cpp
  version_info.h version_info.cpp
  window_util.h window_util.cpp
)
