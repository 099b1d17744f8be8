# The memory totals of the recent monitor passes, drawn by the summary chart.
target_sources(norva_process PRIVATE
  mem_history.h mem_history.cpp
)
