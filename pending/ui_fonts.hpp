// A stand-in bitmap font set until the UI toolkit's fonts exist: one sheet whose glyphs stand in rows of equal
// cells, one character code a cell in the order given.
#pragma once
#include <cstdint>
#include <vector>

struct FONT_SET;
struct TEX_DATA;

// The set over the sheet; it lives until the next call (one set at a time).
FONT_SET* font_stand_in_set(TEX_DATA* sheet, int32_t glyph_w, int32_t glyph_h, const std::vector<uint16_t>& codes);
