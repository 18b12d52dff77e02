// What the spawner, the playback of an action and the counter-attacks call and read of the battle scene: the
// effects, gauges, pop-ups and speech balloons they start, the action state's lists of responders, the
// recruitment of a defeated monster, and the answers the scene gives to the spawner.
#pragma once
#include <cstdint>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_popup.hpp"

// --- effects and pop-ups (btl_effect.hpp, btl_popup.hpp) ---
// Opens the unit's speech balloon with one of its lines / says a literal text in it.
void btl_serifu_unit(int32_t unit_id, int32_t line_id);
void btl_serifu_text(int32_t unit_id, const char* text);

// --- the action state ---
// The state of the acting unit's action (6: its own action is played back) and the wait timer of the phases,
// which the appearance of new enemies counts in whole ticks.
extern int32_t btl_act_state;
extern int32_t btl_timer;
constexpr int32_t kActPlayback = 6;
// Responders of an action: the counter list (rolled when the action executes) and the follow-up list with the
// unit they attack. 4,096 bytes each.
constexpr int32_t BTL_ACT_LIST_MAX = 1024;
extern int32_t btl_counter_list[BTL_ACT_LIST_MAX];
extern int32_t btl_counter_count;
extern int32_t btl_follow_list[BTL_ACT_LIST_MAX];
extern int32_t btl_follow_count;
extern int32_t btl_follow_target;
// A defeated monster that offers to join: its record as it fell, and the flag that turns the action's end into
// the offer.
extern uint8_t btl_recruit_buf[];
extern int32_t btl_recruit_pending;
// Whether the defeated enemy offers to join.
int32_t nakama_recruit_roll(uint8_t* unit);
// The castle strike's damage.
int64_t btl_room_bonus_value();
// Kill statistics, the trial's kill counter and the courage progress of a defeat (no killer: null).
void btl_enemy_defeated_stats(uint8_t* killer, uint8_t* unit);

// --- what the spawner asks ---
// The percent chance that a spawned kind whose tally reached 100 becomes its paired kind.
int32_t btl_spawn_variant_chance();
// 2 when a special chest of the schedule falls due at exactly this adventure level (one level earlier with mode
// 1), 1 when one is overdue, 0 when none: a column's first row then holds a chest.
int32_t chest_special_due(int32_t mode);
// The kind of a column's treasure unit, an aura kind of the level's tier; 0 for none.
int32_t btl_aura_kind_pick(int64_t level);
