// Trials: kind-19 quests that set the party a goal (advance in a row, defeat enemies ...) or a restriction (no
// women, no magic, half movement ...) for a reward item and, with a restriction, a bonus factor. One becomes
// available every five adventure levels from 40; the one accepted on the board is the current trial, whose rules
// the battle side asks for through the tests below.
#pragma once
#include <cstdint>

// forced: made even while another trial is on offer. The instance id, 0 when none was made.
int32_t quest_trial_create(int32_t forced);
int32_t quest_trial_active_count();
int32_t siren_table_count();

// The accepted trial, 0 when none; its progress counters 1..9.
int32_t quest_current_id();
bool quest_current_on();
uint32_t quest_counter(int32_t n);

// 9,999 when no trial is current.
int32_t siren_goal();
int32_t siren_progress();
bool siren_is_done();
// The reward into the bag, the trial completed and no longer current.
void siren_finish();

// The restrictions; those but no_male and move_half hold only outside a mission or in a defence battle.
bool siren_no_advance();
bool siren_no_female();
bool siren_no_male();
bool siren_no_monster();
bool siren_no_magic();
bool siren_no_heal();
bool siren_move_half();
bool siren_range_half();
bool siren_move_one();
bool siren_range_one();
// The bonus factor of the current trial for its bonus kind, else 0 (and 0 during a mission's battles).
int64_t siren_bonus_drop();
int64_t siren_bonus_gold();
int64_t siren_bonus_exp();

// Help message ids and texts of a trial record.
int32_t siren_help_id(int32_t id);
int32_t siren_help_first(int32_t id);
const char* siren_kind_name(int32_t id);
void siren_reward_text(int32_t id);

// After loading: a current trial without a reward gets one.
void siren_assign_reward();
