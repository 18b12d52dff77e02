// A unit's state as the screens and the battle read it, rest after a knock-out, its best damage, and the job
// training of units that train outside battle.
#pragma once
#include <cstdint>

// State 0 or above 20: free for the screens.
bool chr_is_free(const uint8_t* unit);
// The state to show: the state, else 16 in a room of type 9, 15 in a room of type 25, else 0.
uint32_t chr_disp_state(const uint8_t* unit);
// Rest turns after leaving the map with that code (0 none, 10 knocked out).
int64_t chr_ko_rest_turns(const uint8_t* unit, int32_t code);
// Rest turns still to go, at least 0.
int64_t chr_rest_left(const uint8_t* unit);
// Keeps the larger of the stored best damage and this one.
void chr_best_damage(uint8_t* unit, int64_t damage);
// One training step for every player unit that trains (outside missions and defence battles).
void chr_training_step_all();
