// One unit's action, from the choice of a command to the end of everything it sets off (counter-attacks, a called
// companion, follow-up attacks, a treasure chest, a recruitment offer): a small machine stepped once a frame by the
// player phase for a party unit and by the enemies' acting phase for each enemy. The battle rules decide what an
// action does; this decides in which order they are asked and what the player or the automatic side chooses.
#pragma once
#include <cstdint>

#include "battle/scene/btl_overlay.hpp"

enum BtlActState : int32_t {
    kActCommand = 1,
    kActWalk = 2,
    kActTarget = 3,
    kActExecute = 4,
    kActCounters = 5,
    // kActPlayback = 6 (battle/rules/btl_scene_calls.hpp): the unit's own action plays back
    kActSummon = 8,
    kActSecondCounters = 9,
    kActFollowUps = 10,
    kActOpenChest = 11,
    kActWaitEffects = 12,
    kActDone = 13,
    kActCancelled = 14,
    kActRecruit = 15,
    kActRecruitDone = 16,
};

// Who chooses: the player; the automatic side; the player's move-and-strike with its target fixed; the special
// units' own choice with its aim fixed.
enum BtlActAuto : int32_t { kAutoPlayer = 0, kAutoEnemy = 1, kAutoMoveStrike = 2, kAutoAimFixed = 3 };

extern int32_t btl_act_step;
extern int32_t btl_act_auto;
extern int32_t btl_act_enemy;
extern int32_t btl_act_target;
extern int32_t btl_serifu_wait;
extern int32_t btl_act_again;
// A companion the playback called, waiting for a cell (0 none).
extern int32_t btl_summon_unit;

// The options of the hovered cell (BtlActCode: move there, strike at it, open the chest on it, move next to a target
// there and strike) and the one the pointer chooses (-1, 0 or 1).
constexpr int32_t kActOptionsMax = 4;
struct BTL_HOVER_OPTIONS {
    int32_t count;
    int32_t codes[kActOptionsMax];
    int32_t cell;
    int32_t chosen;
};
extern BTL_HOVER_OPTIONS btl_hover_options;

// The unit's action begins afresh (its responder lists emptied) / begins.
void btl_act_begin_fresh(uint8_t* unit);
void btl_act_begin(uint8_t* unit);
// One frame; 1 once the action is over.
int32_t btl_act_tick();
int32_t btl_act_is_playback();

// Transitions between the states.
void btl_act_goto_walk(int32_t goal);
void btl_act_arrive(int32_t goal);
void btl_act_goto_target();
void btl_act_goto_execute(int32_t target, int32_t aim);
void btl_act_goto_chest(int32_t cell);
void btl_act_goto_counter2();
void btl_act_goto_summon(int32_t unit_id);
void btl_act_goto_recruit();
// The action is over: extra turns and actions decided, then the wait for the effects.
void btl_act_finish();

// 1 when the cell lies next to the acting unit.
int32_t btl_cell_adjacent(int32_t cell);
// 1 when a treasure chest stands on the cell next to the acting unit.
int32_t btl_chest_beside(int32_t cell);
// Every unit's acting-skill override cleared.
void btl_skill_override_clear_all();
// The cell in the acting unit's range from which its skill reaches the target (most targets first), -1 when none.
int32_t btl_aim_for_target(int32_t target);
// Party members (or enemies) who join the attack; 1 when they strike.
int32_t btl_follow_start();

// The treasure chest's prize: the special drop item while its schedule is due, else a rare item the bag can take;
// 0 for none. The schedule's next due entry is marked taken.
int32_t chest_item_draw();
void chest_special_mark();

// --- the states' handlers (one file each) ---
void btl_act_choose_command();
void btl_act_move();
void btl_act_choose_target();
void btl_act_execute();
void btl_act_counter_playback();
void btl_act_playback();
void btl_act_place_summon();
void btl_act_followup_playback();
void btl_act_treasure();
void btl_act_recruit();
// While the player chooses: the panels follow the unit under the pointer, the wheel turns the actor's skill.
void btl_act_panel_follow();
void btl_act_wheel();
// Rebuilds the hovered cell's options (none of 0 and 3 while aiming) and the option the pointer chooses in it.
void btl_hover_options_build(bool aiming);
