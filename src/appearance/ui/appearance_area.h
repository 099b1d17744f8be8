#pragma once

// What the main window uses of the appearance area: the style window and the skins it applies.
#include "appearance/ui/style_window.h"
