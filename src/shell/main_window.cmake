target_sources(norva_shell PRIVATE
  app_icons.h app_icons.cpp
  close_threads_window.h close_threads_window.cpp
  control_panel.h control_panel.cpp
  main_settings.h main_settings.cpp
  main_window.h main_window.cpp
  main_window_ui.cpp
  main_window_startup.cpp
  main_window_shutdown.cpp
  shortcut_filter.h shortcut_filter.cpp
  shutdown_workers.h shutdown_workers.cpp
  single_instance.h single_instance.cpp
  termination_signals.h termination_signals.cpp
)
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(norva_shell PUBLIC norva_connectivity_ui norva_process_ui norva_appearance_ui
  PRIVATE Qt6::Network)
