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

// The stage strip's attribute of a battle cell (0 plain), and whether it admits a unit, or a unit of a kind.
uint32_t map_cell_attr(int32_t cell);
bool map_unit_can_enter(uint8_t* unit, int32_t cell);
bool map_unit_id_can_enter(int32_t kind, int32_t cell);
// Whether the current trial forbids spells ("魔法禁止") or healing ("回復禁止").
bool siren_no_magic();
bool siren_no_heal();
