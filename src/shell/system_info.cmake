# The system information page (page 4 of the main window).
target_sources(norva_shell_base PRIVATE
  system_info_page.h system_info_page.cpp
)
