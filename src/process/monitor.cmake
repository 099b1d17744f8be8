# The process memory monitor: entries, lists, their grid and the passes.
target_sources(norva_process PRIVATE
  mem_process.h mem_process.cpp
  mem_tables.h mem_tables.cpp
  mem_proc_common.h mem_proc_common.cpp
  mem_proc_man.h mem_proc_man.cpp
  mem_pass.h mem_pass.cpp
  proc_grid_model.h proc_grid_model.cpp
)
# The services list, beside the monitors.
target_sources(norva_process PRIVATE
  services_man.h services_man.cpp
)
