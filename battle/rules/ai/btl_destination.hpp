// Where a unit that acts on its own walks this turn. Each rule reads the unit's maps (btl_move_range_build first)
// and answers the cell where a straight-run path cut to the unit's allowance stops, or -1. The rules draw from the
// runtime library's generator (crt_rand).
#pragma once
#include <cstdint>

// The destination by marks, then by the units it may target, nearest first.
int32_t btl_ai_destination(uint8_t* unit);
// A reachable cell at the unit's reach from the cell t (the nearest reach first), walked toward within the allowance.
int32_t btl_ai_approach_at_reach(const uint8_t* unit, int32_t t);
// The cells at each reach from t straight right, below, left and above, the one the unit gets to in fewest steps;
// the exact variant tries the unit's reach alone.
int32_t btl_ai_ring_near(const uint8_t* unit, int32_t t);
int32_t btl_ai_ring_exact(const uint8_t* unit, int32_t t);
// One of the soonest reached cells from which a blow of the unit lands on t.
int32_t btl_ai_open_cell_near(const uint8_t* unit, int32_t t);
// A cell from which the unit reaches one of the units it marked (which it remembers as its target).
int32_t btl_ai_target_by_marks(uint8_t* unit);
// The reachable cell closest to t, and that distance (-1 when none).
int32_t btl_nearest_reachable(int32_t t, int32_t* out_dist);
// The reachable cell closest to any foe.
int32_t btl_ai_toward_foe(const uint8_t* unit);
// A cell this turn in the leftmost column the unit reaches, in its own row when it can.
int32_t btl_ai_leftmost_cell(const uint8_t* unit);
// Toward the home edge: column 2 first.
int32_t btl_ai_advance_left(const uint8_t* unit);
