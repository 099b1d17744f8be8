#pragma once

// What the main window uses of the feedback area: the mail settings and suggestions windows.
#include "connectivity/ui/smtp_config_window.h"
#include "connectivity/ui/suggestions_window.h"
