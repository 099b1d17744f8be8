# The memory monitor's pages and the lasso.
target_sources(norva_process_ui PRIVATE
  mem_monitor.h mem_monitor.cpp
  lasso_icon.h lasso_icon.cpp
)
# The services tab.
target_sources(norva_process_ui PRIVATE
  services_page.h services_page.cpp
)
