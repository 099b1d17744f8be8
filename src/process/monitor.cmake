# The process memory monitor: entries, lists, their grid and the passes.
target_sources(norva_process PRIVATE
  mem_process.h mem_process.cpp
)
