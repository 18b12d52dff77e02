// Counts and lists of the units on the grid, and what happens to a unit's record when it falls or leaves.
#pragma once
#include <cstdint>

// Present enemies; the same without the aura kinds and the chest; of one current kind; by side (2 only).
int32_t btl_enemy_count();
int32_t btl_enemy_count_plain();
int32_t btl_enemy_kind_count(int32_t kind);
int32_t btl_side_count(uint32_t side);
// Writes the ids of the present enemies (and of side 5 while the stage mask is on) in slot order, at most 1,448;
// returns the count.
int32_t btl_enemy_list(int32_t* out);

// Deployed units with HP left whose action class is 18, 17 or 16; the reset clears the lift mark of class 18.
int32_t btl_party_class18_count();
int32_t btl_party_class17_count();
int32_t btl_party_class16_count();
void btl_party_class18_reset();

// The defeat tallies, then the fall.
void btl_unit_defeated(uint8_t* unit);
void btl_unit_fall(uint8_t* unit);
// The slot is free again.
void btl_unit_reset(uint8_t* unit);
void btl_enemies_clear();
void btl_enemies_clear_away();
// The party advanced one column: enemies move left, those on columns 0-2 are released.
void btl_enemies_shift();
// The battle's selected unit joins the castle-defence roster.
void btl_defence_join();
