/*
 * Follows a character code to its cell on a font sheet: code to slot, slot to index, index to a
 * fixed-size record that holds the sheet, bearing and edges.
 */
#include "gfx/sheet_glyph.hpp"

#include "platform/bytes.hpp"

SheetGlyph find_sheet_glyph(CBaseFontSheet& s, uint32_t code) {
    SheetGlyph g{};
    const uint32_t slot = s.GetGlyphSlot(code);
    // Each test guards the next read: the slot before it indexes glyphIndex, the index before it
    // reaches the records.
    if (!s.records || slot == GLYPH_NONE || s.glyphIndex[slot] == GLYPH_NONE || s.glyphIndex[slot] >= s.glyphCount) {
        g.kind = SheetGlyph::kNoEntry;
        return g;
    }
    const uint8_t* r = s.records + s.glyphIndex[slot] * GLYPH_RECORD_SIZE;
    g.sheet = plat::rd_u8(r, OFF_GLYPH_SHEET);
    if (g.sheet == GLYPH_NO_SHEET || g.sheet >= s.sheetCount) {
        g.kind = SheetGlyph::kNoSheet;
        return g;
    }
    g.kind = SheetGlyph::kDrawn;
    g.bearing = static_cast<int8_t>(plat::rd_u8(r, OFF_GLYPH_LEFT_BEARING));
    const int32_t left = plat::rd_u16(r, OFF_GLYPH_LEFT), top = plat::rd_u16(r, OFF_GLYPH_TOP);
    g.w = plat::rd_u16(r, OFF_GLYPH_RIGHT) - left;
    g.h = plat::rd_u16(r, OFF_GLYPH_BOTTOM) - top;
    g.source = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(g.w), static_cast<float>(g.h)};
    return g;
}
