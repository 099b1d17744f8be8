# Our own file properties dialog (Linux has no desktop "properties" verb).
target_sources(norva_shell_base PRIVATE
  file_properties_dialog.h file_properties_dialog.cpp
)
