// Play statistics kept in the world record (the records screen shows them) and the units' own tallies.
#pragma once
#include <cstdint>

// The castle tramples a unit while it advances; a unit trampled (the castle's own kind does not count).
void stat_trample_unit(uint8_t* unit);
void stat_trample(uint8_t* unit);
// Adds the shop's current purchase to the total spent; the new total's low 32 bits.
uint32_t stat_shop_total_add();
// A unit defeated on the stage, or fallen at a turn start.
void stat_stage_defeat(uint8_t* unit);
void stat_turn_defeat(uint8_t* unit);
// The unit acts again in this turn: its count, its best and the game's records.
void stat_reaction_count(uint8_t* unit);
// The party advances: the advance streak and the turns held in place.
void stat_turn_end_streaks();
// One turn has passed: the turn counts and the turns since the last advance.
void stat_turn_pass();
