// What the shell and the treasure maps call of quests, trials and the stage map.
#pragma once
#include <cstdint>

void map_tables_init();
void map_kiri_update();
void map_kiri_reset();
void map_teardown();
void tobira_close();

// A fixed quest's drop: class 1-5 (0 or 6 none) and rank band; 0 for other quests.
int32_t quest_drop_kind(int32_t quest_id);
int32_t quest_drop_rank(int32_t quest_id);
// The running trial's drop factor; 0 when it has none.
int64_t siren_bonus_drop();
