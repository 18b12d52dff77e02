// The normalised form of the current document, built while the "正規化" toggle is on.
#pragma once
#include <cstdint>

// The block (NORMAL layout), null while the toggle is off.
extern uint8_t* mapedit_normal;

// Builds the form of the current document into a block of its own (taken again when held).
void mapedit_normal_build();
// The terrain class a tile shows: the highest class of its pieces under the units, unless the pieces of that
// class only dot the tile; a class in byte 6 of the tile's row group wins.
int32_t mapedit_normal_class(const uint8_t* doc, uint32_t column, uint32_t row);
// Gives the normalised form back (the toggle's off, and the game's UI shutdown).
void mapedit_tex_release();
