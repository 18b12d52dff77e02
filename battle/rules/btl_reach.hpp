// How far an action reaches from the unit (a Manhattan cell count), which side it targets, and which actions hit
// only the cell they are aimed at. A missing unit reaches 0.
#pragma once
#include <cstdint>

int32_t btl_skill_reach(const uint8_t* unit, int32_t skill);
// The reach of the unit's active action.
int32_t btl_unit_reach(const uint8_t* unit);
// The target side of the action's shape (BtlShapeSide); action 413 takes either side.
int32_t btl_skill_target_side(const uint8_t* unit, int32_t skill);
bool btl_skill_hits_aim_only(const uint8_t* unit, int32_t skill);
