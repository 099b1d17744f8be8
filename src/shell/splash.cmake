# The start-up splash and the search progress window built on it.
target_sources(norva_shell_base PRIVATE
  splash_window.h splash_window.cpp
)
