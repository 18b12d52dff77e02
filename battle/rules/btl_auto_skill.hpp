// The automatic skill rotation: a unit that acts on its own uses the skills of its current set in turn, each slot
// marked once used until all usable ones were. Only units with the automatic-unit flag rotate.
#pragma once
#include <cstdint>

void btl_auto_marks_clear(uint8_t* unit);
// At the unit's turn start: when its skill cannot be used now, another slot is taken from a random start.
void btl_auto_skill_turn(uint8_t* unit);
// After each of its actions: the next slot, from a start drawn by how many slots are usable.
void btl_auto_skill_next(uint8_t* unit);
// When the unit chooses its command or is made: an unused skill with a target in reach, else a used one.
void btl_auto_skill_pick(uint8_t* unit);
