// The held unit icon: the small picture of a unit (or a room kit's room picture) that follows the pointer while
// the unit is dragged, or follows a unit's walk on the battle map, with the record of what is held.
#pragma once
#include <cstdint>

#include "data/ui_calls.hpp"

struct SPR_DATA;
struct TEX_DATA;

constexpr int32_t kChrIconSize = 80;

struct CHR_DRAG {
    int32_t active;
    int32_t icon;           // a picture follows
    int32_t icon_x, icon_y; // screen pixels; the owning screen moves them
    int32_t unit_id;
    int32_t start_x, start_y; // where the icon stood before its last move
    int32_t mouse_x, mouse_y; // the drag point: the pointer where the drag was last judged
    int32_t spare;
    SPR_DATA* sprite;
    TEX_DATA* tex;
    uint8_t* chr;             // the held unit's CHR_PARA, null when the id names no unit
    int32_t cells_w, cells_h; // a room kit's size in cells, 0 for a unit
};
extern CHR_DRAG chr_drag;

// Clears the record without releasing anything (the scene's start).
void chr_drag_clear();
// Holds the unit without a picture.
void chr_drag_begin(int32_t unit_id);
