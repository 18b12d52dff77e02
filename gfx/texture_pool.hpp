// The texture pool: pictures by archive label.
#pragma once
#include "gfx/tex_data.hpp"

// The slot of the picture, or null.
TEX_DATA* tex_load(const char* label);
void tex_release(TEX_DATA* slot);

// The pool as a whole: cleared at the game's start, released at its end.
void tex_pool_clear();
void tex_release_all();
