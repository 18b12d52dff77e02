// Generated quests: after each battle one may be made, a battle (extermination, defence, recapture, monster
// removal) from level 100 or an errand (procure an item, raise funds, trade an item) from level 5, by a client
// that has few quests on offer; and the reward pickers of generated quests and trials.
#pragma once
#include <cstdint>

// The instance id, 0 when none was made.
int32_t quest_offer_random(int32_t client, int32_t kind);
int32_t quest_offered_count();
int32_t quest_random_generate();

int32_t quest_random_reward();
// 1962 when no item can be found.
int32_t quest_trial_reward_pick();
// A reward for procuring the wanted item: an item of a neighbouring class, never the wanted item itself (0 when
// nothing else can be found).
int32_t quest_kind_reward(int32_t wanted);
