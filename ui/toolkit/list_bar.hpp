// The display-only list bar: a body and a knob that mirror the first visible row and the row count of one of the
// game's lists. A screen keeps the record in its own memory.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;

// The lists a bar can show.
constexpr int32_t kListUnits = 0, kListUnitsPaged1 = 1, kListSecond = 2, kListRoomPalette = 10, kListEquipItems = 11;

struct LIST_BAR {
    int32_t used, visible;
    SPR_DATA *knob1, *knob2;
    SPR_DATA *spare1, *spare2;
    SPR_DATA *body1, *body2; // upper and lower
    TEX_DATA* image;         // "CID_TATE2_BAR"
    int32_t knob_ofs, knob_len;
    int32_t x, y; // the top of the track
    int32_t length;
    int32_t kind;
    int32_t page;
    int32_t spare_words[2];
    int32_t width;    // 16
    int32_t button_h; // 40
};

// The screens that own the room palette and the equipment item list tell where their first visible row and row
// count live (kinds 10 and 11); until they do, those lists count as empty.
void list_bar_source(int32_t kind, const int32_t* first_row, const int32_t* row_count);

void list_bar_create(LIST_BAR* bar, int32_t kind, int32_t x, int32_t y, int32_t length, int32_t page);
void list_bar_update(LIST_BAR* bar);
void list_bar_hide(LIST_BAR* bar);
void list_bar_release(LIST_BAR* bar);
// 0 none, 1 the up button, 2 the down button, 3 the track, 4 the knob.
int32_t list_bar_zone(const LIST_BAR* bar);
