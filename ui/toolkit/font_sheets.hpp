// The bitmap font sets and their sheets as the archives hold them: the metrics of each registered set and the
// labels of its sheet images and character lists. The game registers its fonts from this table and the font-sheet
// maker draws the demo sheets from it, so the two cannot drift apart.
#pragma once
#include <cstdint>

struct FONT_SET_ROW {
    int32_t id;               // index in the font table
    int32_t size;             // the nominal character step
    int32_t glyph_w, glyph_h; // source rectangle of one glyph
    int32_t pitch_x, pitch_y; // distance between neighbouring cells
    int32_t columns, rows;    // cells across and down one sheet
};

struct FONT_SHEET_ROW {
    int32_t set_id;
    int32_t sheet; // 0-7 within the set
    const char* image_label;
    const char* list_label;
};

// In the order of registration.
constexpr FONT_SET_ROW kFontSetRows[] = {
    {0, 20, 21, 21, 21, 22, 48, 47},
    {1, 16, 21, 21, 21, 21, 48, 174},
    {2, 26, 26, 26, 28, 28, 40, 40},
    {6, 14, 14, 14, 16, 16, 48, 47},
};

constexpr FONT_SHEET_ROW kFontSheetRows[] = {
    {0, 0, "CID_FONT20W_A_DAT", "DID_FONT20W_A_TXT"},   {0, 1, "CID_FONT20W_B_DAT", "DID_FONT20W_B_TXT"},
    {1, 0, "CID_ALL_FONT16_DAT", "DID_ALL_FONT16_TXT"}, {2, 0, "CID_FONT26A_DAT", "DID_FONT26A_TXT"},
    {2, 1, "CID_FONT26B_DAT", "DID_FONT26B_TXT"},       {2, 2, "CID_FONT26C_DAT", "DID_FONT26C_TXT"},
    {6, 0, "CID_FONT14_DAT", "DID_FONT14_TXT"},
};
