// What the shell and the treasure maps call of quests, trials and the stage map.
#pragma once
#include <cstdint>

#include "quest/map_kiri.hpp"
#include "quest/map_strip.hpp"
#include "quest/map_tables.hpp"
#include "quest/tobira.hpp"

// A fixed quest's drop: class 1-5 (0 or 6 none) and rank band; 0 for other quests.
int32_t quest_drop_kind(int32_t quest_id);
int32_t quest_drop_rank(int32_t quest_id);
// The running trial's drop factor; 0 when it has none.
int64_t siren_bonus_drop();

// The in-use quest of that instance id, or null.
uint8_t* quest_find(int32_t id);
// A non-generated quest of the definition is held; offering one makes its record (1, or 0 when it cannot).
bool quest_has_fixed(int32_t definition);
int32_t quest_offer_fixed(int32_t definition);
// Whether the current trial forbids spells ("魔法禁止") or healing ("回復禁止").
bool siren_no_magic();
bool siren_no_heal();
// Whether the current trial halves every reach ("射程半分") or makes it 1 ("射程１").
bool siren_range_half();
bool siren_range_one();
