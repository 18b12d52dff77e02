// The special-drop item (2221): each use plays the private event of one of 21 recruited characters, and the next
// battle finds a reward chosen by the number of uses. Flags per character slot live in the world record.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"

constexpr int32_t kDropItem = 2221;
constexpr int32_t kDropPairs = 21;

struct DROP_ITEM_PAIR {
    int32_t slot, kind;
};
// The characters by flag slot, and the rewards by number of uses (ended by -1).
extern const DROP_ITEM_PAIR drop_item_tbl[kDropPairs];
extern const int32_t drop_item_reward_tbl[kDropPairs + 1];

// A slot's flag: 0 unused, 1 event seen and reward pending, 2 rewarded.
constexpr uint8_t kDropFlagSeen = 1, kDropFlagRewarded = 2;
uint8_t drop_item_flag(int32_t slot);
void drop_item_flag_set(int32_t slot, uint8_t flag);

// The eligible slots that drop_item_eligible last listed, in table order.
extern int32_t drop_item_list[kDropPairs];
extern int32_t drop_item_list_count;
// The reward the last successful search found.
extern int32_t drop_item_reward_slot;
extern int32_t drop_item_reward_item;

int32_t drop_item_eligible();
int32_t drop_item_used_count();
// The player phase's three steps: find a pending reward (1 found), show it, give it.
int32_t drop_item_reward_find();
void drop_item_reward_show();
void drop_item_reward_give();
