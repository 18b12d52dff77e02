// Process globals of the start-up: the game folder that every game file is addressed from.
#pragma once
#include "platform/fs.hpp"

// The game folder (CP932), without a trailing backslash.
extern char game_dir[plat::kPathLimit];

// Black bars around the picture, in window pixels.
extern int32_t bar_width, bar_height;
