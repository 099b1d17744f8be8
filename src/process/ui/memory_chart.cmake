# The summary page's memory chart.
target_sources(norva_process_ui PRIVATE
  memory_chart.h memory_chart.cpp
)
