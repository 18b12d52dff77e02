// The map editor's entry points (nothing in the game enters them) and the state the stage tables' editor
// operations read.
#pragma once
#include <cstdint>

#include "quest/map_tables.hpp"

void mapedit_init();
void mapedit_loop();

// Releases the editor's textures (the scene "main" does at its end).
void mapedit_tex_release();
