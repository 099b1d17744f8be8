#pragma once

// What the main window uses of the screen rest.

#include "rest/ui/descanso_tela.h"
#include "rest/ui/screen_rest.h"
