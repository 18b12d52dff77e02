// The cache of map pictures from which the visible strip columns are drawn: one record per map (not per
// column) holding its back and front pictures and, per map cell, whether the front picture is empty there, so
// that drawing skips empty cells.
#pragma once
#include <cstdint>

#include "quest/strip_layout.hpp"

struct TEX_DATA;

struct MAP_COL {
    TEX_DATA* back;
    TEX_DATA* front;
    uint32_t map_id;
    uint32_t first_column;
    uint32_t last_column;
    uint32_t in_use;
    uint32_t used; // required by this refresh
    uint8_t empty[MAPTBL::MAP_COLUMNS][MAPTBL::MAP_ROWS];
};

constexpr int32_t kMapColRecords = 64;
// The strip columns drawn: the visible 16 and the one scrolling in.
constexpr int32_t kMapColVisible = 17;
constexpr int32_t kMapCellPx = 80;

extern MAP_COL map_col_cache[kMapColRecords];

// Columns a map of that id has: 5 for map kind 2, 9 for kind 3, 16 for every other kind.
int32_t map_column_count(int32_t map_id);

void map_col_refresh();
void map_col_require(int32_t map_id, int32_t column);
MAP_COL* map_col_find(int32_t map_id, int32_t column);
MAP_COL* map_col_alloc();
void map_col_load(MAP_COL* rec, int32_t map_id);
void map_col_release(MAP_COL* rec);
void map_col_release_all();
// No pixel of the rectangle (at most 80 x 80 from x, y, clipped to the image) has a nonzero alpha. The image is an
// expanded 32-bit picture as the texture pool keeps it (18-byte header, width at +12, height at +14).
bool grid_rect_is_empty(const uint8_t* image, uint32_t image_size, int32_t x, int32_t y);
