// The map editor's entry points (nothing in the game enters them) and the state the stage tables' editor
// operations read.
#pragma once
#include <cstdint>

void mapedit_init();
void mapedit_loop();

// The stage being edited, and the terrain class the attribute tool writes (0-3).
extern int32_t edit_stage;
extern int32_t edit_class;

// Releases the editor's textures (the scene "main" does at its end).
void mapedit_tex_release();
