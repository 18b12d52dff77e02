// The action machine's state, its start, its frame and the end of an action: who acts and how, the moves between
// the states, the speech lines an action waits for, and what the field shows again once the action is over.
#include "battle/scene/turn/btl_act.hpp"

#include <cstring>
#include <string>

#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_auto_skill.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_chances.hpp"
#include "battle/rules/btl_counters.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/save_layout.hpp"
#include "data/skill.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/rand_table.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"

// One unit's action is played as a state machine kept in these globals. btl_act_begin sets them
// for the unit, then btl_act_tick, called until it returns 1, runs the handler of the current
// state. The btl_act_goto functions move the machine on, setting the state together with its step
// and whatever target, aim or goal it needs. A spoken line can hold the whole machine still, and a
// finished or cancelled action leaves through end_of_action, which may first turn aside to the
// recruitment offer.
int32_t btl_act_state = 0;
// Progress inside the current state. A change of state has to set it as well, or the next handler
// would start at the step where the last one stopped.
int32_t btl_act_step = 0;
int32_t btl_actor = -1;
int32_t btl_act_auto = kAutoPlayer;
int32_t btl_act_enemy = 0;
// Usually a unit id, but btl_act_goto_chest stores the chest found in the cell here, so its
// meaning depends on the state.
int32_t btl_act_target = -1;
// A grid cell, with -1 for none; btl_act_goto_execute fills it from the target's position when no
// cell was aimed at.
int32_t btl_act_aim = -1;
int32_t btl_act_goal = -1;
int32_t btl_serifu_wait = 0;
int32_t btl_act_again = 0;
int32_t btl_recruit_pending = 0;
// Holds a whole unit record, since nakama_create copies CHR::SIZE bytes from it into the new
// companion.
uint8_t btl_recruit_buf[CHR::SIZE];
int32_t btl_counter_list[BTL_ACT_LIST_MAX];
int32_t btl_counter_count = 0;
int32_t btl_follow_list[BTL_ACT_LIST_MAX];
int32_t btl_follow_count = 0;
int32_t btl_follow_target = -1;
int32_t btl_marked_list[BTL_ACT_LIST_MAX];
int32_t btl_marked_count = 0;
int32_t btl_summon_unit = 0;
BTL_HOVER_OPTIONS btl_hover_options = {0, {0, 0, 0, 0}, -1, -1};

namespace {

constexpr int32_t kAgainRolled = 0, kAgainResult = 1; // the unit's two again words
constexpr int32_t kEffectCall = 11;
constexpr int32_t kLineCall = 2;

void clear_hover_options() {
    btl_hover_options = BTL_HOVER_OPTIONS{0, {0, 0, 0, 0}, -1, -1};
    btl_act_sel_reset();
}

uint16_t again_word(const uint8_t* u, int32_t n) {
    return plat::rd_u16(u, CHR::OFF_AGAIN_WORDS + 2 * static_cast<uint32_t>(n));
}
void set_again_word(uint8_t* u, int32_t n, uint16_t v) {
    plat::wr_u16(u, CHR::OFF_AGAIN_WORDS + 2 * static_cast<uint32_t>(n), v);
}

// What the field shows once an action is over: the enemies' acting phase keeps the bars off and the grid without
// input; the player gets the field back.
int32_t end_of_action() {
    // The flag is cleared before the detour, so when the offer ends and the state returns to
    // kActDone, the second pass goes on to the clean-up below. Returning 0 keeps the action alive
    // meanwhile, and the gain and clean-up run only once.
    if (btl_recruit_pending) {
        btl_recruit_pending = 0;
        btl_act_step = 0;
        btl_act_state = kActRecruit;
        return 0;
    }
    uint8_t* actor = chr_get(btl_actor);
    if (actor) plat::wr_u32(actor, CHR::OFF_LEARN_MARK, 0);
    // kActCancelled comes through here too, but a cancelled action brings no gain.
    if (btl_act_state == kActDone) yuki_action_gain(actor);
    btl_skill_override_clear_all();
    btl_overlay_reset();
    if (btl_act_enemy) {
        btl_auto_skill_next(actor);
        btl_grid_win_show();
        btl_grid_win_input_off();
        comk_build();
        comk_input_off();
        sysbar_input_off();
    } else {
        btl_grid_win_show();
        comk_input_on();
        sysbar_input_on();
        comk_build();
    }
    btl_log_used_clear();
    return 1;
}

} // namespace

void btl_serifu_unit(int32_t unit_id, int32_t line_id) {
    btl_eff_report("btl_serifu_unit", 2, unit_id, line_id);
    // An unknown unit returns before the wait is set, so the machine does not pause for a line
    // nobody speaks.
    if (!chr_get(unit_id)) return;
    serifu_say(unit_id, line_id);
    btl_serifu_wait = 1;
}

// Unlike btl_serifu_unit, this does not set btl_serifu_wait, so the action goes on while the text
// is shown.
void btl_serifu_text(int32_t unit_id, const char* text) {
    if (btl_eff_seen) {
        std::string line = "btl_serifu_text " + std::to_string(unit_id) + " " + (text ? text : "");
        btl_eff_seen(line.c_str());
    }
    serifu_say_text(unit_id, text);
}

// Also empties what btl_act_begin leaves as it was: the counter and follow-up lists, the summoned
// unit and the again flag. Use btl_act_begin alone when those must survive into the next action.
void btl_act_begin_fresh(uint8_t* unit) {
    btl_counter_count = btl_counter2_count = btl_follow_count = 0;
    std::memset(btl_counter_list, 0, sizeof(btl_counter_list));
    std::memset(btl_counter2_list, 0, sizeof(btl_counter2_list));
    std::memset(btl_follow_list, 0, sizeof(btl_follow_list));
    btl_summon_unit = 0;
    btl_act_again = 0;
    btl_act_begin(unit);
}

void btl_act_begin(uint8_t* unit) {
    // Nobody appears or falls while the unit's maps are built: the aura counts come from one scan.
    BtlAuraFreeze auras;
    btl_act_step = 0;
    btl_act_target = btl_act_aim = btl_act_goal = -1;
    btl_serifu_wait = 0;
    btl_recruit_pending = 0;
    btl_damage_count = 0;
    const bool enemy = btl_unit::side(unit) == BTL_SIDE_ENEMY;
    btl_act_auto = enemy ? kAutoEnemy : kAutoPlayer;
    btl_act_enemy = enemy ? 1 : 0;
    // Set before the snapshot and the overlays below, which take the actor by this id.
    btl_actor = btl_unit::id(unit);
    btl_act_state = kActCommand;
    clear_hover_options();
    btl_move_range_build(unit);
    btl_target_cells_mark(unit);
    btl_chest_near_move(unit);
    chr_snapshot(btl_actor);
    // Safe to ask on each start: the unit's stored words make a second beginning in the same turn
    // return the first result instead of rolling anew.
    btl_again_roll(unit);
    sysbar_input_off();
    comk_input_off();
    btl_overlay_reset();
    // The move, target and area overlays are for the player's choice only.
    if (enemy) return;
    btl_overlay_move_on();
    btl_overlay_targets_on(btl_actor);
    // What a blow aimed at the hovered cell would strike shows before the click (a boomerang's sweep lands beyond it).
    btl_overlay_area_on();
}

int32_t btl_act_tick() {
    // No state runs while a line is up. The tick that sees it finished only clears the wait, so
    // the state goes on with the next tick.
    if (btl_serifu_wait) {
        if (!serifu_active()) btl_serifu_wait = 0;
        return 0;
    }
    switch (btl_act_state) {
    case kActCommand:
        btl_act_choose_command();
        break;
    case kActWalk:
        btl_act_move();
        break;
    case kActTarget:
        btl_act_choose_target();
        break;
    case kActExecute:
        btl_act_execute();
        break;
    case kActCounters:
        btl_act_counter_playback();
        break;
    case kActPlayback:
        btl_act_playback();
        break;
    case kActSummon:
        btl_act_place_summon();
        break;
    case kActSecondCounters:
    case kActFollowUps:
        btl_act_followup_playback();
        break;
    case kActOpenChest:
        btl_act_treasure();
        break;
    case kActWaitEffects:
        // The action ends one tick after the effects fall idle, when kActDone is handled.
        if (btl_eff_idle()) btl_act_state = kActDone;
        break;
    case kActDone:
    // Both ends share the clean-up; end_of_action reads the state to tell them apart, so it must
    // not be changed before the call.
    case kActCancelled:
        return end_of_action();
    case kActRecruit:
        btl_act_recruit();
        break;
    case kActRecruitDone:
        // Leads back into end_of_action on the next tick.
        btl_act_state = kActDone;
        break;
    default:
        break;
    }
    return 0;
}

// True for the main playback alone; the counter and follow-up states answer 0.
int32_t btl_act_is_playback() {
    return btl_act_state == kActPlayback ? 1 : 0;
}

void btl_act_goto_walk(int32_t goal) {
    btl_act_step = 0;
    btl_act_state = kActWalk;
    btl_act_goal = goal;
}

// Enters the walk state at step 11 instead of at its start, unlike btl_act_goto_walk.
void btl_act_arrive(int32_t goal) {
    btl_act_step = 11;
    btl_act_state = kActWalk;
    btl_act_goal = goal;
}

void btl_act_goto_target() {
    btl_act_step = 0;
    btl_act_state = kActTarget;
    if (btl_act_auto != kAutoPlayer) btl_grid_win_input_on();
    // Drops the hover choice made in the previous state, so it cannot carry over into targeting.
    clear_hover_options();
}

// An aim and a target that both name nothing would strike nowhere: the action ends instead.
void btl_act_goto_execute(int32_t target, int32_t aim) {
    const uint8_t* t = chr_get(target);
    // One of the two is enough. An aim of 40 without a target strikes the cell and leaves the
    // target unset, while a target standing in cell 40 without an aim gets 40 as its aim. Past
    // this test a negative aim implies that t is not null, which the last line of the function
    // relies on.
    if (aim < 0 && !t) {
        btl_act_finish();
        return;
    }
    btl_act_step = 0;
    btl_act_state = kActExecute;
    uint8_t* actor = chr_get(btl_actor);
    // Cleared before the learning roll, so a mark from an earlier action does not count for this
    // one.
    if (actor) plat::wr_u32(actor, CHR::OFF_LEARN_MARK, 0);
    skl_learn_roll(actor, chr_active_skill(actor));
    btl_grid_win_input_off();
    btl_act_target = target;
    btl_act_aim = aim >= 0 ? aim : btl_unit::cell(t);
}

void btl_act_goto_chest(int32_t cell) {
    btl_act_step = 0;
    btl_act_state = kActOpenChest;
    btl_act_target = btl_cell_chest(cell);
    btl_act_aim = cell;
    btl_grid_win_input_off();
}

void btl_act_goto_counter2() {
    btl_act_step = 0;
    btl_act_state = kActSecondCounters;
    // The second counters are carried out here at once; the state set above then leaves their
    // showing to btl_act_followup_playback.
    btl_second_counters_exec(btl_actor);
    btl_overlay_reset();
}

void btl_act_goto_summon(int32_t unit_id) {
    btl_act_step = 0;
    btl_act_state = kActSummon;
    btl_summon_unit = unit_id;
    btl_eff_start(kEffectCall, btl_actor);
    btl_popup_status10(chr_get(unit_id), chr_active_skill(chr_get(btl_actor)));
    // Speaking sets btl_serifu_wait, so btl_act_place_summon first runs after the actor's line has
    // ended.
    btl_serifu_unit(btl_actor, kLineCall);
}

void btl_act_goto_recruit() {
    btl_act_step = 0;
    btl_act_state = kActRecruit;
}

// Clearing the rolled word is what allows a new roll; until then btl_again_roll keeps returning
// the stored result.
void btl_again_reset(uint8_t* unit) {
    if (!unit) return;
    set_again_word(unit, kAgainRolled, 0);
    set_again_word(unit, kAgainResult, 0);
}

// Rolled once a turn: later asks in the same turn get the kept result.
int32_t btl_again_roll(uint8_t* unit) {
    if (!unit) return 0;
    if (again_word(unit, kAgainRolled) != 0) return again_word(unit, kAgainResult);
    // Marked as rolled whatever the outcome, so a failed roll is kept just like a successful one.
    set_again_word(unit, kAgainRolled, 1);
    set_again_word(unit, kAgainResult, 0);
    if (rand_table_next() < btl_again_chance(unit)) set_again_word(unit, kAgainResult, 1);
    return again_word(unit, kAgainResult);
}

int32_t btl_cell_adjacent(int32_t cell) {
    const uint8_t* actor = chr_get(btl_actor);
    if (!actor || cell < 0) return 0;
    // Splitting the cell into column and row keeps the strip's edges apart: the last cell of one
    // row and the first of the next have neighbouring numbers but are not adjacent. The distances
    // must add up to exactly 1, which leaves the four direct neighbours; a diagonal gives 2 and
    // the actor's own cell 0.
    const int32_t dc = cell % BTL_STRIP_COLS - btl_unit::col(actor), dr = cell / BTL_STRIP_COLS - btl_unit::row(actor);
    return (dc < 0 ? -dc : dc) + (dr < 0 ? -dr : dr) == 1 ? 1 : 0;
}

int32_t btl_chest_beside(int32_t cell) {
    return btl_cell_chest(cell) >= 0 && btl_cell_adjacent(cell) ? 1 : 0;
}

// Goes through all record slots, not just the actor, and skips those not in use, so no unit takes
// an override into the next action.
void btl_skill_override_clear_all() {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (btl_unit::in_use(u)) plat::wr_i32(u, CHR::OFF_SKILL_OVERRIDE, 0);
    }
}
