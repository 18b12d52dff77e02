// Enemies that appear by themselves: the first population of the home strip, a new column at the spawn edge
// after each advance and at the end of a day, reinforcements at the start of the party's turn and during an
// action, and a stage's own enemies on their marked cells. How many may be present, which kinds appear at which
// adventure level, how rare kinds stay rare, and where and at which level new enemies are made.
#pragma once
#include <cstdint>

// The most plain enemies on the field (64 during a mission), and whether one more may be spawned.
int32_t btl_enemy_cap();
bool btl_enemy_room();
// The rare filter: whether a spawn of the kind may go ahead (one rnd_get draw for a rare kind that may).
bool btl_spawn_kind_ok(int32_t kind);
// An in-use enemy of that current kind belongs to the current place.
bool btl_kind_present(int32_t kind);
// A kind for a new enemy at the level from the kind records (0 when none); the second is the pick of the boss
// encounter's reinforcements.
int32_t btl_spawn_pick_kind(int64_t level);
int32_t btl_spawn_pick_kind_reinf(int64_t level);

// The first population of the home strip, once per game.
void btl_spawn_initial();
// Fills one column 6..16 of the home strip (16 is the spawn edge).
void btl_spawn_column(int32_t col);
// Mode 0 the reinforcement at the start of the party's turn, 1 during an action's playback, 2 the stage's own
// enemies on their marked cells.
void btl_spawn_enemies(int32_t mode);

// The spawn tier of the stage rank: 1, or 2 for the ranks that bring more enemies.
int32_t btl_spawn_tier();
// A new enemy of the kind at the level on the cell in the presence state; null when none could be made.
uint8_t* btl_spawn_make(int32_t kind, int64_t level, int32_t col, int32_t row, uint32_t state);
