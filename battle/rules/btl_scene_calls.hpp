// What the battle rules, the drops, the stage builder and the unit records call and read of the battle scene: the
// effects, gauges, pop-ups and speech balloons they start, the acting and chosen units, the action state's lists of
// responders, the recruitment of a defeated monster, the answers the scene gives to the spawner, and where the map
// lies on the screen. The scene defines them; the rules never include the scene's own headers.
#pragma once
#include <cstdint>

struct BTL_EFFECT;

// --- effects (battle/scene/btl_effect.hpp) ---
// Starts the effect of a request over the unit; null when the pool is full.
BTL_EFFECT* btl_eff_start(int32_t request, int32_t unit_id);
// The blink of a struck unit; the actor (no unit: none) is the one whose action it sounds.
BTL_EFFECT* btl_eff_start_kind19(int32_t unit_id, int32_t actor_id);
BTL_EFFECT* btl_eff_bar_hp(int32_t unit_id, int64_t amount);
BTL_EFFECT* btl_eff_bar_mp(int32_t unit_id, int64_t amount);
BTL_EFFECT* btl_eff_kind26(int32_t unit_id);
// 1 when no effect and no pop-up is alive; polled once a frame by whoever waits.
int32_t btl_eff_idle();

// --- number pop-ups (battle/scene/btl_popup.hpp) ---
void btl_popup_hp_damage(uint8_t* unit, int64_t value);
void btl_popup_mp_damage(uint8_t* unit, int64_t value);
void btl_popup_hp_heal(uint8_t* unit, int64_t value);
void btl_popup_mp_heal(uint8_t* unit, int64_t value);
void btl_popup_hp_damage_scaled(uint8_t* unit, int32_t hundredths);
void btl_popup_hp_heal_scaled(uint8_t* unit, int32_t hundredths);
void btl_popup_status10(uint8_t* unit, int32_t skill);
void btl_popup_status11(uint8_t* unit, int32_t skill);
int32_t btl_popup_idle();

// --- speech balloons ---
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

// --- the acting and chosen units ---
// The unit id of the acting unit, the cell its skill is aimed at, and the cell it walks to.
extern int32_t btl_actor;
extern int32_t btl_act_aim;
extern int32_t btl_act_goal;
// The unit chosen in the player phase, or acting in the enemy phases (-1 none); the second unit a courage action
// moves.
extern int32_t btl_sel_unit;
extern int32_t btl_sel_unit2;
// Puts the first n unit ids of the list in a random order, n being the count of the targets the acting unit
// reaches (btl_target_list).
void btl_list_shuffle(int32_t* ids);
// A recruitable enemy hit by the actor moves its kind closer to joining (its recruit points).
void nakama_recruit_points_add(const uint8_t* killer, const uint8_t* victim);
// The unit's extra-turn roll: cleared, and rolled once per turn (1 when it acts again).
void btl_again_reset(uint8_t* unit);
int32_t btl_again_roll(uint8_t* unit);
// Non-zero while the bonus turn runs.
int32_t bonus_turn_active();
// The courage maximum: the castle's placed rooms of type 1, counted anew at each call.
int32_t yuki_max_refresh();
// Releases the stage builder's image in the field's texture table.
void btl_ui_marker_release();

// --- the map on the screen (battle/scene/btl_ui.hpp) ---
// Where the battle map lies on the screen; cell (c, r) is drawn at (x + 80 c, y + 80 r).
extern int32_t btl_map_ofs_x;
extern int32_t btl_map_ofs_y;
