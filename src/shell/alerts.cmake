# The alert window and its own desktop notifications.
target_sources(norva_shell_base PRIVATE
  alert_notification.h alert_notification.cpp
  alert_window.h alert_window.cpp
)
