// The bitmap font sets: glyph sheets that draw Shift-JIS text (and the icon characters) as small pictures. Each
// sheet pairs an image with a character list; the glyph maps and the sheet textures are made on first use.
#pragma once
#include <cstdint>

struct TEX_DATA;

constexpr int32_t kFontSetCount = 8;
constexpr int32_t kFontSheetCount = 8;
constexpr int32_t kFontLabelSize = 64;
constexpr uint32_t kGlyphMapEntries = 65536;

struct FONT_SHEET {
    TEX_DATA* tex; // null until first needed
    uint16_t* map; // 65,536 entries of (row << 8) + column, 0 = not on this sheet; null until first needed
    char image_label[kFontLabelSize];
    char list_label[kFontLabelSize];
    uint32_t used;
};

struct FONT_SET {
    uint32_t used;
    uint32_t size; // the nominal character step
    uint32_t glyph_w, glyph_h;
    uint32_t pitch_x, pitch_y;
    uint32_t layout1, layout2; // columns and rows of a sheet; no drawing reads them
    FONT_SHEET sheets[kFontSheetCount];
};

struct FONT_GLYPH {
    TEX_DATA* tex;      // the sheet's texture slot
    int32_t u, v, w, h; // the glyph's rectangle on the sheet, in pixels
    int32_t spare[2];   // left untouched by the look-up
    uint16_t code;
    uint16_t found;
};

extern FONT_SET font_sets[kFontSetCount];
// The registered sets by size; every screen names its font through these.
extern FONT_SET* font_set_20;
extern FONT_SET* font_set_16;
extern FONT_SET* font_set_26;
extern FONT_SET* font_set_14;

void font_clear_all();
FONT_SET* font_set_create(int32_t id, int32_t size, int32_t glyph_w, int32_t glyph_h, int32_t pitch_x, int32_t pitch_y,
                          int32_t layout1, int32_t layout2);
// Only the labels are kept; nothing is loaded yet. An unused set is left alone.
void font_sheet_add(int32_t set_id, int32_t sheet, const char* image_label, const char* list_label);
// Registers every font; writes the start-up marker "MSTART 13" itself.
void font_register_all();
// Builds the missing glyph maps and loads the missing sheet textures of the set.
void font_set_load(FONT_SET* font);
void font_sheet_build_map(FONT_SHEET* sheet);
// Enters the cells of a character list into a cleared map: a double-byte character takes the next cell, a
// carriage return (with or without a line feed after it) starts the next row, other bytes take none.
void font_list_fill_map(uint16_t* map, const uint8_t* text, uint32_t size);

// 1 when one of the set's sheets maps the code (first Shift-JIS byte in the low half), else 0 with the glyph
// cleared. A code that no sheet holds is written to the log the first time it is asked for.
int font_find_glyph(FONT_SET* font, FONT_GLYPH* glyph, uint16_t code);

// Textures only; the glyph maps stay and the textures come back on the next look-up.
void font_set_release_textures(FONT_SET* font);
void font_release_textures_all();
void font_release_all();
