// Play statistics kept in the world record: the counters of units and of the game that the records screens show.
#pragma once
#include <cstdint>

// One turn has passed: the turn counts and the turns since the last advance.
void stat_turn_pass();
// One more re-action of the unit this turn (its best and the game's record follow).
void stat_reaction_count(uint8_t* unit);
