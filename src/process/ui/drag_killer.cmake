# The drag-and-drop killer: its icon, the info window, the kill dialog and the drop handler.
target_sources(norva_process_ui PRIVATE
  kill_process_dialog.h kill_process_dialog.cpp
  info_window.h info_window.cpp
  drag_pick_icon.h drag_pick_icon.cpp
  killer_icon.h killer_icon.cpp
  drag_killer.h drag_killer.cpp
)
