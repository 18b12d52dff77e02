// The bitmap font sets: glyph sheets that draw Shift-JIS text (and the icon characters) as small pictures.
#pragma once
#include <cstdint>

struct FONT_SET;
struct TEX_DATA;

struct FONT_GLYPH {
    TEX_DATA* tex;      // the sheet's texture slot
    int32_t u, v, w, h; // the glyph's rectangle on the sheet, in pixels
    uint16_t code;
    uint16_t found;
};

// 1 when one of the set's sheets maps the code (first Shift-JIS byte in the low half), else 0 with every field of
// the glyph 0.
int font_find_glyph(FONT_SET* font, FONT_GLYPH* glyph, uint16_t code);
