// The per-run pick tables of the generated floors, and the random table kept in the game record.
#pragma once
#include <cstdint>

// Rebuilds the floor's kind table and the chapter picks (when a floor is reset).
void run_tables_build();
// The next value 0-99 of the game record's own random table (the enemy picks of the battles).
int32_t game_rand_next();
