# The roll-up strip of the windows, its buttons and the main window's roll document.
target_sources(norva_shell_base PRIVATE
  roll_image.h roll_image.cpp roll_image_internal.h
  roll_image_geometry.cpp roll_image_drag.cpp roll_image_popup.cpp roll_image_paint.cpp
  linked_image.h linked_image.cpp
  roll_pictures.h roll_pictures.cpp
  roll_document.h roll_document.cpp
)
