# The memory monitor's PID summary window.
target_sources(norva_process_ui PRIVATE
  pid_resume_window.h pid_resume_window.cpp
)
