// Process globals of the start-up: the game folder that every game file is addressed from.
#pragma once
#include "platform/fs.hpp"

// The game folder (CP932), without a trailing backslash.
extern char game_dir[plat::kPathLimit];

// Black bars around the picture, in window pixels.
extern int32_t bar_width, bar_height;

// The client size of the chosen display row.
extern int32_t disp_width, disp_height;

// The key-store value GAMEPATH under the key path. Reading leaves the output empty when the value is missing.
void reg_gamepath_read(const char* key_path, char* out); // out holds plat::kPathLimit bytes
extern const char kGamePathKey[];
