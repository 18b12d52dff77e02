// Play statistics: the counters of units and of the game that the records screens show.
#pragma once
#include <cstdint>

// One more re-action of the unit this turn (its best and the game's record follow).
void stat_reaction_count(uint8_t* unit);
