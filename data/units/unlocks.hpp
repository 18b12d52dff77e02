// World-progress predicates: whether the story and the castle have reached the point where a screen offers a
// feature. All false when no world is bound.
#pragma once
#include <cstdint>

bool unlock_castle();
bool unlock_shop();
bool unlock_quest_board();
bool unlock_evt395();
bool unlock_evt396();
bool unlock_treasure_maps();
bool unlock_evt399();
bool unlock_evt400();
bool unlock_special_drop();
bool unlock_evt404();
bool unlock_breeding();
bool unlock_evt406();
bool siro_has_tavern();
bool siro_shop_usable();
bool siro_jobchange_usable();
bool siro_has_alchemy();
bool siro_synth_usable();
bool siro_sep_usable();
bool siro_room_type_unlocked(int32_t room_type);
bool siro_key_item_owned(int32_t facility);
bool item_owned_2227();
bool prog_over_100();
