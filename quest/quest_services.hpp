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
// The running trial's experience and gold bonus (0 when its bonus is of another kind), and whether it forbids
// male units, female units or monsters.
int64_t siren_bonus_exp();
int64_t siren_bonus_gold();
int32_t siren_no_male();
int32_t siren_no_female();
int32_t siren_no_monster();
// Creates one enemy of the kind at the level on the cell of the stage being built (a boss when the flag is set);
// in probe mode it lands in the probe slots. Returns its unit id.
int32_t stage_enemy_create(int32_t column, int32_t row, int32_t kind, int64_t level, int32_t boss);
