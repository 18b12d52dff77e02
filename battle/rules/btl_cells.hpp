// Which unit stands on a cell: the scans over all unit slots that the battle rules ask. Each answers a unit id,
// or -1 when none.
#pragma once
#include <cstdint>

// The first present enemy (side 2, not fallen) standing on the cell, in slot order; with the flag 1 always -1.
int32_t btl_cell_scan(int32_t cell, int32_t flag);
// While one lives, the scan answers the cells 0-255 from a single pass over the slots made when the first was taken,
// for the rules that ask many cells while no unit moves or falls.
class BtlCellScanFreeze {
public:
    BtlCellScanFreeze();
    ~BtlCellScanFreeze();
    BtlCellScanFreeze(const BtlCellScanFreeze&) = delete;
    BtlCellScanFreeze& operator=(const BtlCellScanFreeze&) = delete;
};
int32_t btl_cell_enemy(int32_t cell);
// These ask the scan for a unit of another side, which it never answers: they always give -1.
int32_t btl_cell_non_enemy(int32_t cell);
int32_t btl_cell_side8(int32_t cell);
int32_t btl_cell_side3_scan(int32_t cell);
// Neither scan finds a unit on the cell.
bool btl_cell_no_enemy(int32_t cell);
// The enemy on the cell unless it is the treasure chest, and the chest alone.
int32_t btl_cell_enemy_not_chest(int32_t cell);
int32_t btl_cell_chest(int32_t cell);
// An enemy that is not a chest, else the deployed unit on the cell.
int32_t btl_cell_unit_any(int32_t cell);
// The unit on the cell that is on the actor's own side, on the other side, or either (own side first for the
// party's actors, the other side first for enemies).
int32_t btl_cell_ally_of(const uint8_t* actor, int32_t cell);
int32_t btl_cell_foe_of(const uint8_t* actor, int32_t cell);
int32_t btl_cell_any_of(const uint8_t* actor, int32_t cell);
