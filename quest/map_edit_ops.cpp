// The map editor's operations on the two map tables: placements of its current stage, attributes of that
// stage's map. Nothing here writes a file; the editor keeps its work in memory.
#include <cstring>

#include "data/para_dat.hpp"
#include "platform/bytes.hpp"
#include "quest/map_tables.hpp"

namespace {

// Holds a single stage's placements; a second backup overwrites the first.
uint8_t haiti_saved[MAPTBL::HAITI_SLOT_SIZE];
bool haiti_saved_set = false;

constexpr int32_t kCellPx = 80, kTilePx = 20;

uint8_t* stage_block() {
    // Null for a stage number outside the table; the placement operations then do nothing.
    if (edit_stage < 0 || edit_stage >= static_cast<int32_t>(MAPTBL::HAITI_SLOTS)) return nullptr;
    return map_haiti_tbl + edit_stage * MAPTBL::HAITI_SLOT_SIZE;
}

bool in_map(int32_t column, int32_t row) {
    return column >= 0 && column < static_cast<int32_t>(MAPTBL::MAP_COLUMNS) && row >= 0 &&
           row < static_cast<int32_t>(MAPTBL::MAP_ROWS);
}

// Cells run down one column before the next begins, the order map_zoku_at and map_haiti_at read.
// The result counts cells, so the 16-bit placement codes need it doubled.
uint32_t cell_index(int32_t column, int32_t row) {
    return static_cast<uint32_t>(column) * MAPTBL::MAP_ROWS + static_cast<uint32_t>(row);
}

// Attributes belong to the map, so an edit through this pointer reaches every stage that uses the
// same map.
uint8_t* zoku_cell(int32_t column, int32_t row) {
    const int32_t map = stage_map_id(edit_stage);
    if (map <= 0 || map >= static_cast<int32_t>(MAPTBL::MAPS) || !in_map(column, row)) return nullptr; // 0: no map
    return map_zoku_tbl + map * MAPTBL::MAP_COLUMNS * MAPTBL::MAP_ROWS + cell_index(column, row);
}

} // namespace

void map_haiti_backup() {
    const uint8_t* block = stage_block();
    if (!block) return;
    std::memcpy(haiti_saved, block, sizeof(haiti_saved));
    haiti_saved_set = true;
}

void map_haiti_restore() {
    uint8_t* block = stage_block();
    if (!block || !haiti_saved_set) return;
    std::memcpy(block, haiti_saved, sizeof(haiti_saved));
}

// Value 0 erases: the loop then changes nothing and the last write empties the cell. A cell
// outside the map returns before the loop, so the code keeps its old place.
void map_haiti_set(int32_t column, int32_t row, uint16_t value) {
    uint8_t* block = stage_block();
    if (!block || !in_map(column, row)) return;
    // A code marks one cell: the cell that held it before gives it up.
    for (uint32_t i = 0; i < MAPTBL::HAITI_SLOT_CELLS; i++)
        if (plat::rd_u16(block, 2 * i) == value) plat::wr_u16(block, 2 * i, 0);
    plat::wr_u16(block, 2 * cell_index(column, row), value);
}

void map_haiti_tile(int32_t x, int32_t y, int32_t width, int32_t height) {
    uint8_t* block = stage_block();
    if (!block) return;
    // Samples 20 pixels apart find the cells to clear: x 70 with width 40 gives 70 and 90, columns
    // 0 and 1.
    for (int32_t py = y; py < y + height; py += kTilePx)
        for (int32_t px = x; px < x + width; px += kTilePx) {
            // Division truncates toward zero, so without this test a sample at -10 would clear
            // column 0.
            if (px < 0 || py < 0) continue;
            const int32_t column = px / kCellPx, row = py / kCellPx;
            if (in_map(column, row)) plat::wr_u16(block, 2 * cell_index(column, row), 0);
        }
}

uint8_t map_zoku_get(int32_t column, int32_t row) {
    const uint8_t* cell = zoku_cell(column, row);
    return cell ? *cell : 0;
}

void map_zoku_toggle(int32_t column, int32_t row) {
    uint8_t* cell = zoku_cell(column, row);
    if (!cell) return;
    // With class 2 a cell goes 0, 2, 0 on successive calls, while a cell holding 3 goes straight
    // to 2.
    const uint8_t attr = static_cast<uint8_t>(edit_class);
    *cell = *cell == attr ? 0 : attr;
}
