# The heart-shaped desktop widget the main window hides into, and its advice card.
target_sources(norva_shell_base PRIVATE
  heart_widget.h heart_widget.cpp
  advice_window.h advice_window.cpp
)
