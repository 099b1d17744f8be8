#pragma once
// What the files of the roll-up strip share and nobody else needs.

#include "widgets/linked_image.h"

// A button's room along the strip.
inline constexpr int kButtonStep = TLinkedImage::kSize;
// How often a move the window manager runs is looked at.
inline constexpr int kPollMs = 30;
