// The battle grid: cell numbers on the 22-column strip, the 16 x 7 view that battles use, the sides a unit can
// belong to, which side may act against which, and the shared list of cells that the reach and area rules fill.
#pragma once
#include <cstdint>

// A cell is row x 22 + column. Column 16, outside the view, is where new enemies may enter.
constexpr int32_t BTL_STRIP_COLS = 22;
constexpr int32_t BTL_VIEW_COLS = 16, BTL_VIEW_ROWS = 7;
constexpr int32_t BTL_SPAWN_COL = 16;
// Cell maps of the battle rules are indexed by cell number.
constexpr int32_t BTL_CELL_MAP = 256;

constexpr int32_t btl_cell(int32_t col, int32_t row) {
    return row * BTL_STRIP_COLS + col;
}
// Tested on unsigned values, so that -1 fails as well.
constexpr bool btl_in_view(int32_t col, int32_t row) {
    return static_cast<uint32_t>(col) < BTL_VIEW_COLS && static_cast<uint32_t>(row) < BTL_VIEW_ROWS;
}
constexpr bool btl_cell_in_view(int32_t cell) {
    return cell >= 0 && btl_in_view(cell % BTL_STRIP_COLS, cell / BTL_STRIP_COLS);
}

// Sides (`chr_side`): 1 the party, 2 enemies, 3-8 special units, 12 a side that acts with its own targeting,
// 13 a side the own-side look-up skips.
constexpr uint32_t BTL_SIDE_PARTY = 1, BTL_SIDE_ENEMY = 2, BTL_SIDE_ACTING = 12, BTL_SIDE_SKIPPED = 13;
// Unit states that matter on the grid.
constexpr uint32_t BTL_STATE_FALLEN = 5;
// Kinds with rules of their own on the grid: the treasure chest, and the enemy kind that gives no reward point.
constexpr int32_t kKindChest = 661;
constexpr int32_t kKind681 = 681;

uint32_t chr_side(const uint8_t* unit);
// A unit is present when its record is in use, it belongs to the current place and it is not away.
bool btl_unit_present(const uint8_t* unit);

bool btl_is_foe(uint32_t side_a, uint32_t side_b);
bool btl_can_target(const uint8_t* actor, const uint8_t* target);

// The cells that the reach, range and area rules write; each rule empties it before filling it.
struct BTL_TARGET_CELLS {
    int32_t count;
    int32_t cells[BTL_CELL_MAP];
};
extern BTL_TARGET_CELLS btl_target_cells;
// The cell's index in the list, -1 when it is not listed.
int32_t btl_target_cell_index(int32_t cell);
// Appends the cell unless listed; its index (the old one when listed), -1 when the list is full.
int32_t btl_target_cell_add(int32_t cell);
