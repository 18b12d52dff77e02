// The random table the save keeps (game_rand_tbl): the hundred values 0-99 shuffled, read in turn, so that a loaded
// game continues the same sequence.
#pragma once
#include <cstdint>

// The next value 0-99; a used-up table is shuffled again first.
int32_t game_rand_next();
void game_rand_fill(uint16_t seed);
