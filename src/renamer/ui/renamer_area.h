#pragma once

// What the main window uses of the file renamer: its window.
#include "renamer/ui/file_rename_window.h"
