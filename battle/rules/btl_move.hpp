// Movement and passability of the grid: how far a unit may move this turn, which cells it may cross, its distance
// maps, the cells it may walk to, the units it could act on after moving, and the treasure chests beside it. The
// maps are one instance each, rebuilt for one unit at a time by whoever asks (the command state, the enemy AI and
// the range overlay); nothing keeps them between turns.
#pragma once
#include <cstdint>

#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_grid.hpp"

// The unit's own pass map (1 open, 0 closed), as its last reach-map build left it.
extern int32_t btl_unit_pass_map[BTL_CELL_MAP];
// Breadth-first distances from the unit's cell with other units as obstacles (blocked) and with cells that hold a
// unit treated as open (through): 0 unreachable, -1 closed or the unit's own cell, 1..255 the distance.
extern int32_t btl_dist_blocked[BTL_CELL_MAP];
extern int32_t btl_dist_through[BTL_CELL_MAP];
// 1 on the cells the unit may walk to this turn.
extern int32_t btl_move_map[BTL_CELL_MAP];
// 2 on the cells of units the unit could act on after moving (1, units in reach without moving, is never set).
extern int32_t btl_mark_map[BTL_CELL_MAP];
// Treasure chests next to a party unit.
extern BTL_UNIT_LIST btl_chest_list;

// Cells the unit may move this turn.
int32_t btl_move_allowance(const uint8_t* unit);
// 1 where the ground of the current battle is open: the stage's passability mask during a stage mission or while the
// stage mask is on, else columns 2-15 of the home field.
void btl_pass_map(int32_t* out);
// The value of one cell in that map (0 outside the view).
int32_t btl_pass_map_at(int32_t cell);
// The unit's own pass map over the view and its distances from its cell; with `through` set, cells that hold a unit
// are open as well.
void btl_reach_maps_build(uint8_t* unit, int32_t* pass_out, int32_t* dist_out, bool through);
// Breadth-first distances over the open cells of `pass`, to the right, left, below and above, from the origin.
void btl_dist_map(int32_t origin, const int32_t* pass, int32_t* dist);
// Both distance maps and the move range; whether the unit may move at all.
bool btl_reach_maps(uint8_t* unit);
// btl_reach_maps, then the marks; whether the unit may move at all.
bool btl_move_range_build(uint8_t* unit);
bool btl_move_range_fwd(uint8_t* unit);
// Marks the units the unit could act on from each cell of its move range.
void btl_move_targets_mark(uint8_t* unit);
int32_t btl_mark_clear();

// The chests beside the party unit's move range and its own cell; beside the acting unit's cell; the count.
int32_t btl_chest_near_move(const uint8_t* unit);
int32_t btl_chest_near_actor();
// Lists the chest on the cell unless it is listed (columns 0-15, rows 0-7).
void btl_chest_list_add(int32_t col, int32_t row);
