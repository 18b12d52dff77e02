// The life of a quest on the board: the offers of fixed quests (after every battle: the first offerable ones, the
// one keyed to the adventure level, the limit-break chain), the daily ageing of offers, the purge of broken ones,
// acceptance and completion.
#pragma once
#include <cstdint>

// The developer's test mode of the system file: every fixed quest may be offered, and the board makes test offers.
bool dev_test_mode();
bool quest_can_offer(int32_t def);
// 1 when the record was made, 0 when the definition is missing, not available or no record is free.
int32_t quest_offer_fixed(int32_t def);
int32_t quest_first_offerable();
int32_t quest_offer_by_level(int64_t level);
void quest_offer_limit_break();

// Once per advance.
void quest_age_daily();
// On entering the board and after loading.
void quest_purge_invalid();
// The board's selected quest (the sortie target) becomes the current trial.
void quest_accept();
void quest_count_up();
void quest_complete(int32_t id);
