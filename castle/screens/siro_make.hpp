// The room building tab (46) of the castle screen: the palette of room kits the story has opened, the grid of the
// current area, the area buttons and the drop boards that delete, set aside or give back a room.
#pragma once
#include <cstdint>

#include "castle/rooms.hpp"

// The drag: none, the list bar's knob, a kit from the palette, a placed room, the set-aside room.
enum SiroMakeDrag : int32_t {
    kMakeDragNone = 0,
    kMakeDragKnob = 1,
    kMakeDragKit = 3,
    kMakeDragRoom = 4,
    kMakeDragAside = 5
};
// The tab's state: normal, the deletion dialogue (10-20), the area-unlock message (30).
enum SiroMakeState : int32_t {
    kMakeIdle = 0,
    kMakeDelete = 10,
    kMakeDeleteAsk = 11,
    kMakeDeleteBack = 13,
    kMakeDeleteYes = 15,
    kMakeDeleteFound = 18,
    kMakeDeleteRefused = 20,
    kMakeAreaOpened = 30,
};

constexpr int32_t kMakePaletteMax = 29, kMakeRowsShown = 5;
struct SIRO_MAKE {
    int32_t built;
    int32_t state;
    int32_t drag;
    int32_t first_row;
    int32_t types[kMakePaletteMax]; // the palette's room types, in order
    int32_t ids[kMakePaletteMax];   // the unit standing for each kit
    int32_t count;
    int32_t held_index; // the moved room's list record
    uint8_t held[SIRO_ROOM::SIZE];
};
extern SIRO_MAKE siro_make;

// The palette's room types as the story stands (types 26, 28 and 29 never).
int32_t siro_make_palette_types(int32_t* types);
// A grid cell's top-left corner on the screen; the cell under a screen point (false outside the grid).
void siro_make_cell_pos(int32_t col, int32_t row, int32_t* x, int32_t* y);
bool siro_make_cell_at(int32_t x, int32_t y, int32_t* col, int32_t* row);
