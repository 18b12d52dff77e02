// Rolls of 0..99 drawn from a shuffled table of the hundred values, refilled from the game's generator.
#pragma once
#include <cstdint>

extern int32_t rand_table[100];
extern int32_t rand_table_pos; // 0..100; 0 or 100 refills on the next roll

void rand_table_fill(uint16_t seed);
// The shuffle of 0..99 that fills the table, into out (100 values); its first ten come from ten decades.
void rand_table_shuffle(uint16_t seed, int32_t* out);
int32_t rand_table_next();
// Test seam: when set, rand_table_next returns its draws instead. Null in the game.
extern int32_t (*rand_table_fixed)();
