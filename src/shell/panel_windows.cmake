# Content windows of the control panel and the crash report.
target_sources(norva_shell_base PRIVATE
  about_window.h about_window.cpp
  crash_report_window.h crash_report_window.cpp
)
