#pragma once

// What the main window uses of the feedback area: the mail settings, suggestions and connection
// check windows, and the connection check itself.
#include "connectivity/connection_check.h"
#include "connectivity/internet_probe.h"
#include "connectivity/network_source.h"
#include "connectivity/ui/inet_connection_window.h"
#include "connectivity/ui/smtp_config_window.h"
#include "connectivity/ui/suggestions_window.h"
