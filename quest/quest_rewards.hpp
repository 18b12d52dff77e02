// What a quest asks for and pays: the delivery check before a sortie, the reward of the sortie quest, and the
// companion a fixed quest brings.
#pragma once
#include <cstdint>

// Hands the player one item as every reward does: an item marked for buy-back is paid as its sale price, any
// other goes into the bag when it fits. Item 0 gives nothing.
void quest_item_give(int32_t item);

// Of the sortie quest; true when there is none.
bool quest_can_complete();
void quest_reward_grant();

// A random kind of companion list 507 or 508 that no hired unit has; then of both lists; 0 when none.
int32_t quest_pick_free_kind(int32_t key);
int32_t quest_join_kind(int32_t id);
