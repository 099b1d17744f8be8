# Window placement on a monitor and the floating dock windows.
target_sources(norva_shell_base PRIVATE
  form_placement.h form_placement.cpp
  dock_player.h dock_player.cpp
  dock_tree.h dock_tree.cpp
)
