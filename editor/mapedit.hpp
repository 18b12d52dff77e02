// The map editor's entry points: the scene machine's states 93 (mapedit_init) and 94 (mapedit_loop, every frame),
// which the game itself never enters, and the release the UI shutdown calls.
#pragma once
#include <cstdint>

#include "quest/map_tables.hpp"

// Makes a scratch game and the editor's screen on the 1,920 x 1,120 layout.
void mapedit_init();
void mapedit_loop();
// Lets go of the screen's sprites, textures, windows and bars (registered with the exit callbacks).
void mapedit_close();

// Gives back the normalised form (the scene "main" calls it at its end, when the editor never ran).
void mapedit_tex_release();
