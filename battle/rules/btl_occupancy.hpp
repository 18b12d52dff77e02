// The occupancy maps: who stands on each cell, rebuilt on request for the strip drawing and the enemy turn.
#pragma once
#include <cstdint>

constexpr int32_t BTL_OCC_MAP = 512;
// By cell, -1 where nobody stands: the unit map (units without the encounter mark, the last in slot order; a marked
// unit only where the cell is still free), the marked-unit map (the last marked unit) and the side-3 map (side-3
// units, which go into no other map).
extern int32_t btl_unit_map[BTL_OCC_MAP];
extern int32_t btl_marked_map[BTL_OCC_MAP];
extern int32_t btl_side3_map[BTL_OCC_MAP];
// The last marked unit found by the rebuild, 0 when none.
extern int32_t btl_cell_mark_last;

void btl_occupancy_build();
// The unit of a map on the cell when it is of the side asked, else -1.
int32_t btl_cell_enemy_first(int32_t cell);
int32_t btl_cell_party_first(int32_t cell);
int32_t btl_cell_other_first(int32_t cell);
int32_t btl_cell_enemy_last(int32_t cell);
int32_t btl_cell_side3(int32_t cell);
