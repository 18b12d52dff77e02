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

// The battle set-up screen: non-zero while it is open; its usable formation slots and ready units.
extern uint32_t btl_setup_active;
int32_t btl_setup_capacity();
int32_t btl_setup_ready_count_get();
// The daily quest offers: generated quests, the first fixed quest that may be offered (0 when none), the quest of
// an adventure level and the limit-break quests.
int32_t quest_random_generate();
int32_t quest_first_offerable();
int32_t quest_offer_by_level(int64_t level);
void quest_offer_limit_break();
// The running trial forbids advancing.
bool siren_no_advance();
// Whether the current trial forbids spells ("魔法禁止") or healing ("回復禁止").
bool siren_no_magic();
bool siren_no_heal();
