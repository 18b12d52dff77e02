// Rule switches and difficulty rules.
#pragma once
#include <cstdint>

// Difficulty 4 or 6.
bool diff_is_hard_any();
// The kind is a special kind of the pair table.
bool chr_pair_is_first(int32_t kind);

// Turns held without an advance that arm a special encounter: 0 on difficulty 6, 5 on 4, 100 otherwise.
int32_t diff_encounter_threshold();
// Raised while units are recomputed under the enemies' rules.
void enemy_make_flag_set();
void enemy_make_flag_clear();
