// The held unit icon: the small picture of a unit that follows the pointer while the unit is dragged, or follows a
// unit's walk on the battle map, with the record of what is held.
#pragma once
#include <cstdint>

struct CHR_DRAG {
    int32_t active;
    int32_t icon;           // a picture follows
    int32_t icon_x, icon_y; // screen pixels; the owning screen moves them
    int32_t unit_id;
    int32_t start_x, start_y;
    int32_t mouse_x, mouse_y;
};
extern CHR_DRAG chr_drag;

// Holds the unit with its icon at the pointer.
void chr_drag_begin_icon(int32_t unit_id);
// Lets go: the icon's sprite and texture are freed and the record cleared.
void chr_drag_release();
// Draws the icon where it is (once a frame while held).
void chr_drag_draw();
