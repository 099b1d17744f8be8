# The drop decision of the drag-and-drop killer.
target_sources(norva_process PRIVATE
  killer_drop.h killer_drop.cpp
)
