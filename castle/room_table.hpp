// The room types of the castle: size in cells, how many the castle may hold, the price of the first five, the
// text the room palette shows; the kit items that build them, their pictures, the layout of a new game and the
// cells and area buttons of the castle grid.
#pragma once
#include <cstdint>

constexpr int32_t kRoomTypes = 30;
constexpr int32_t kRoomDescSize = 288;
constexpr int32_t kRoomDescLine = 32;  // bytes of one palette line
constexpr int32_t kRoomKitFirst = 624; // the kit item of type t is 624 + t

struct SIRO_ROOM_DATA {
    uint8_t width, height, spare, max;
    int64_t cost[5];
    char description[kRoomDescSize];
};
extern const SIRO_ROOM_DATA siro_room_tbl[kRoomTypes];
extern const int32_t siro_parts_item_tbl[kRoomTypes];
extern const char* const siro_parts_cid_tbl[kRoomTypes];

// The rooms of a new game: {type, x, y} ended by {-1, -1, -1}.
struct SIRO_LAYOUT {
    int32_t type, x, y;
};
extern const SIRO_LAYOUT siro_default_layout[12];

// The castle grid's 56 cells (8 columns x 7 rows of 80 x 80 pixels) and the eight area buttons.
constexpr int32_t kSiroCols = 8, kSiroRows = 7, kSiroCells = kSiroCols * kSiroRows, kSiroAreas = 8;
struct SIRO_CELL {
    int32_t x, y, w, h, col, row;
};
extern const SIRO_CELL siro_cell_tbl[kSiroCells];
struct SIRO_AREA_BTN {
    int32_t x, y, w, h;
    const char* names[4];
};
extern const SIRO_AREA_BTN siro_area_btn_tbl[kSiroAreas];

// Table queries; the type is 0-29.
int32_t siro_room_width(int32_t type);
int32_t siro_room_height(int32_t type);
int32_t siro_room_max(int32_t type);
const char* siro_room_desc(int32_t type);
// The description cut into lines of 32 bytes (each NUL-terminated, buffers of 33 bytes); the lines used, 1-4.
int32_t siro_room_desc_lines(int32_t type, char* line1, char* line2, char* line3, char* line4);
// A palette unit stands for a kit when its base kind is a kit item.
bool siro_parts_is_kit(const uint8_t* unit);
