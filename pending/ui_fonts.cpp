// Stand-in of the bitmap font sets: one set over a test sheet; look-ups are recorded.
#include "pending/ui_fonts.hpp"

#include "gfx/tex_data.hpp"
#include "pending/call_record.hpp"
#include "ui/bitmap_font.hpp"

// Describes one sheet of equal cells and finds a character's cell by its position in the code
// list. There is a single shared set, so a new one overwrites what earlier pointers show.
struct FONT_SET {
    TEX_DATA* sheet;
    int32_t glyph_w, glyph_h;
    std::vector<uint16_t> codes;
};

namespace {
FONT_SET stand_in_set;
} // namespace

FONT_SET* font_stand_in_set(TEX_DATA* sheet, int32_t glyph_w, int32_t glyph_h, const std::vector<uint16_t>& codes) {
    stand_in_set = FONT_SET{sheet, glyph_w, glyph_h, codes};
    return &stand_in_set;
}

int font_find_glyph(FONT_SET* font, FONT_GLYPH* glyph, uint16_t code) {
    stand_in_record("font_find_glyph");
    *glyph = FONT_GLYPH{};
    if (!font || !font->sheet || font->glyph_w <= 0 || font->glyph_h <= 0) return 0;
    const int32_t columns = font->sheet->width / font->glyph_w;
    // A cell wider than the sheet gives zero columns, which would divide by zero below.
    if (columns <= 0) return 0;
    for (size_t i = 0; i < font->codes.size(); i++) {
        if (font->codes[i] != code) continue;
        glyph->tex = font->sheet;
        // Cells run left to right, then down: with 4 columns of 16 x 16 glyphs, index 6 gives u 32
        // and v 16.
        glyph->u = static_cast<int32_t>(i) % columns * font->glyph_w;
        glyph->v = static_cast<int32_t>(i) / columns * font->glyph_h;
        glyph->w = font->glyph_w;
        glyph->h = font->glyph_h;
        glyph->code = code;
        glyph->found = 1;
        return 1;
    }
    return 0;
}
