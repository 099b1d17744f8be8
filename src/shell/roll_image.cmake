# The roll-up strip of the windows, its buttons and the main window's roll document.
target_sources(norva_shell_base PRIVATE
  roll_image.h roll_image.cpp
  linked_image.h linked_image.cpp
  roll_pictures.h roll_pictures.cpp
  roll_document.h roll_document.cpp
)
