#pragma once

// The media player's windows, for the main window.

#include "media/ui/bar_play_window.h"      // IWYU pragma: export
#include "media/ui/mini_player.h"          // IWYU pragma: export
#include "media/ui/playlist_view_window.h" // IWYU pragma: export
