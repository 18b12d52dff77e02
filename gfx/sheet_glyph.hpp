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

// How a text sprite's walk moves its pen: the control codes, the characters without a glyph (no index entry, or a
// record on no sheet) and the line break. Each draw and measure has its own moves.
struct PenMoves {
    float tab, backspace, space;
    float no_entry, no_sheet;
    int32_t line; // added to the line's y
};

// The pen's move for a tab, backspace or space; false for every other code.
inline bool pen_step(uint32_t code, const PenMoves& m, float* pen) {
    switch (code) {
    case 9:
        *pen += m.tab;
        return true;
    case 8:
        *pen += m.backspace;
        return true;
    case 32:
        *pen += m.space;
        return true;
    default:
        return false;
    }
}
