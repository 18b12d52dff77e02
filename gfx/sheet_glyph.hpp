// A character's glyph on a font sheet as the text sprites draw it: its sheet, its cell's place and size on the
// sheet, and its left bearing.
#pragma once
#include <cstdint>

#include "gfx/font_sheet.hpp"
#include "gfx/sprite_coords.hpp"

struct SheetGlyph {
    enum Kind { kNoEntry, kNoSheet, kDrawn } kind; // no index entry; a record on no sheet; a glyph to draw
    uint32_t sheet;
    int32_t bearing; // the record's byte read as signed: a glyph that starts left of its pen stays there
    int32_t w, h;    // the cell: black box + 2 wide, font size + 2 high
    SpriteRect source;
};

SheetGlyph find_sheet_glyph(CBaseFontSheet& sheet, uint32_t code);

// The text sprites' pen moves: tab four cells on, backspace one back, space half a cell on; false for other codes.
inline bool pen_step(uint32_t code, float cell, float* pen) {
    switch (code) {
    case 9:
        *pen += cell * 4;
        return true;
    case 8:
        *pen -= cell;
        return true;
    case 32:
        *pen += cell * 0.5f;
        return true;
    default:
        return false;
    }
}
