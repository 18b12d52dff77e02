// Item drops of defeated enemies, the items of won map and quest battles and of expeditions, and steals.
#pragma once
#include <cstdint>

// The drop percent of the current battle for a defeated unit.
int32_t drop_rate(int32_t unit_id);
int32_t drop_roll(int32_t unit_id);
// unit_id -1 none; thief a unit id that replaces the killer (0 none); mode 0 normal, 1 sure (a steal), any other
// value a fixed percent. The item id, 0 for none.
int32_t drop_choose(int32_t unit_id, int32_t thief, int32_t mode);
int32_t drop_choose_tizu(int32_t map_id);
int32_t drop_choose_quest(int32_t quest_id);
int32_t drop_choose_from_list();
int32_t tizu_expedition_item(int32_t map_id, int32_t special);

int32_t steal_chance(int32_t thief, int32_t target);
int32_t steal_roll(int32_t thief, int32_t target);
