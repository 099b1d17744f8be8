target_sources(norva_shell PRIVATE
  main_window.h main_window.cpp
)
