// Outline fonts for text drawn into pixels: a face found by name through fontconfig, sized by its cell height, that
// answers the measures a text drawer needs and renders one character at a time into the caller's buffer, one bit or
// 65 grey levels (0-64) a pixel, rows padded to 4 bytes. Characters are CP932 codes: a single byte, or a lead byte
// in the high half and the trail byte in the low half.
//
// A drawing context stands between the caller and the font, as on the system the game was written for: select a
// font into it, then measure and render through it.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct FontFace;
struct FontDC;

// face: CP932 name; "ＭＳ ゴシック" is answered by IPA Gothic, other names by fontconfig's best Japanese match.
// height > 0: the cell height (ascent + descent) in pixels; < 0: the em height; 0: a default of 16. weight 600 or
// more draws bold, italic slants; both are made from the regular outlines when the family has no such style.
// Null when no font file can be opened at all.
FontFace* font_create(const char* face, int32_t height, int32_t weight, bool italic);
void font_delete(FontFace* font);
// The file that answers the face (for the log and the tests).
std::string font_file(const FontFace* font);

// A context for a window (any pointer, null included); never null.
FontDC* font_dc_get(void* window);
void font_dc_release(void* window, FontDC* dc);
// Answers the font selected before.
FontFace* font_dc_select(FontDC* dc, FontFace* font);

struct FontTextMetrics {
    int32_t height;           // cell height: ascent + descent
    int32_t ascent;           // baseline below the cell top
    int32_t descent;          //
    int32_t internal_leading; // cell height minus the em height
};
// False without a selected font.
bool font_text_metrics(FontDC* dc, FontTextMetrics* out);

// a: pen to the left of the black box; b: black-box width; c: right of the box to the next pen position.
struct FontAbc {
    int32_t a;
    uint32_t b;
    int32_t c;
};
bool font_abc_widths(FontDC* dc, uint32_t code, FontAbc* out);

enum class GlyphBits { mono, gray65 };

struct FontGlyphMetrics {
    uint32_t black_box_x, black_box_y; // never 0: an empty glyph is a blank 1 x 1 box
    int32_t origin_x;                  // left of the box from the pen
    int32_t origin_y;                  // top of the box above the baseline
    int16_t cell_inc_x, cell_inc_y;    // pen advance
};

constexpr uint32_t kFontError = 0xFFFFFFFFu;
// The glyph's byte count (rows padded to 4 bytes; mono rows hold the leftmost pixel in the top bit of their first
// byte). With a buffer, the bitmap is written when it fits in buffer_size bytes, else kFontError. kFontError
// without a selected font. Codes that are no character render the face's missing-glyph shape.
uint32_t font_glyph_outline(FontDC* dc, uint32_t code, GlyphBits bits, FontGlyphMetrics* metrics, void* buffer,
                            uint32_t buffer_size);

} // namespace plat
