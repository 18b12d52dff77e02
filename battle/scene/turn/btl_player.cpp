// The player phase's machine over btl_player_state, the step of the chosen unit's action, and the tests that end
// a stage.
#include "battle/scene/turn/btl_player.hpp"

#include "battle/rules/btl_appear.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "data/clock.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/deploy.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "shell/input/key_words.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/message/serifu.hpp"
#include "ui/toolkit/waku_window.hpp"

// Runs one frame of the player phase by dispatching on btl_player_state, which the handlers move
// on by writing it. Input leads to a chosen unit's action; once btl_act_tick reports that action
// over, the machine returns to input and either calls in the next group of enemies or tests
// whether a defence battle, the stage or a boss decides the next phase. States without a case of
// their own, such as the waits after a notice, fall to btl_notice_wait. The bar and hover helpers
// serve the other parts of the phase.
int32_t btl_notice_id = 0;
int32_t btl_advance_count = 1;

namespace {

constexpr uint32_t kGoalEmptyField = 2; // the stage's kind that is won by its kill count, groups coming in turn
constexpr uint32_t kGoalKills = 100;
constexpr uint32_t kMissionFailedOnTurns = 10;

// The enemy's ranges stay until the pointer leaves its cell or a cancel.
int32_t range_cell = -1;
void enemy_range() {
    if (btl_grid_hovered_cell() == range_cell && !(key_trg & KEY_CANCEL)) return;
    btl_player_state = kPlayerInput;
    btl_overlay_reset();
    btl_field_restore();
}

// The value of the bar button confirmed this frame.
int32_t pressed(HIT_MAS* group) {
    const HIT_DATA* it = group && (key_trg & KEY_CONFIRM) ? hit_current_item(group) : nullptr;
    return it ? it->value1 : -1;
}

void appear_wait() {
    if (!btl_appear_update()) return;
    btl_player_state = kPlayerInput;
    serifu_close();
    btl_field_restore();
    btl_panel_show_unit(btl_sel_unit);
}

} // namespace

void btl_enemy_range_begin(int32_t cell) {
    range_cell = cell;
    btl_player_state = kPlayerEnemyRange;
}

// comk_build takes its layout from main_mode_cur, so the wanted layout is lent to it for the build
// alone. Without putting the old value back, the rest of the game would believe the mode had
// changed.
void btl_comk_layout(int32_t layout) {
    const int32_t mode = main_mode_cur;
    main_mode_cur = layout;
    comk_build();
    main_mode_cur = mode;
    comk_input_on();
}

int32_t btl_comk_pressed() {
    return pressed(comk_bar.hit);
}
int32_t btl_sysbar_pressed() {
    return pressed(sysbar_win ? sysbar_win->hit : nullptr);
}

void btl_hover_show(int32_t unit_id) {
    if (unit_id == btl_hover_unit) return;
    btl_panels_hide();
    btl_hover_unit = unit_id;
    if (unit_id >= 0) btl_panel_show_unit(unit_id);
}

void btl_player_phase() {
    clock_stamp_now();
    switch (btl_player_state) {
    case kPlayerInput:
        btl_player_input();
        break;
    case kPlayerUnit:
        btl_player_unit_step();
        break;
    case kPlayerEnemyRange:
        enemy_range();
        break;
    case kPlayerWithdraw:
    case kPlayerExitUnit:
    case kPlayerWithdrawAll:
        btl_withdraw();
        break;
    case kPlayerCommandMenu:
        btl_command_menu();
        break;
    case kPlayerEndTurn:
    case kPlayerAdvance:
    case kPlayerGiveUp:
        btl_player_confirm();
        break;
    case kPlayerRestore:
        if (!btl_eff_idle()) break;
        btl_player_state = kPlayerInput;
        btl_field_restore();
        break;
    case kPlayerAppear:
        btl_appear_start();
        btl_player_state = kPlayerAppearWait;
        break;
    case kPlayerAppearWait:
        appear_wait();
        break;
    default:
        btl_notice_wait();
        break;
    }
}

void btl_player_unit_step() {
    if (!btl_act_tick()) return;
    serifu_close();
    btl_phase_step = 0;
    btl_player_state = kPlayerInput;
    btl_overlay_reset();
    btl_grid_win_input_on();
    btl_grid_win_show();
    comk_input_on();
    sysbar_input_on();
    // Neither a unit id nor the -1 for no unit, so the next btl_hover_show finds a difference and
    // refreshes the panels whatever is under the pointer.
    btl_hover_unit = -100;
    // This path returns before the checks below. A kill goal reached with the group's last enemy
    // is still noticed, because the input state runs btl_mission_check again once the new group
    // has appeared.
    if (btl_no_enemy_left()) {
        sysbar_input_off();
        comk_input_off();
        btl_grid_win_input_off();
        btl_player_state = kPlayerAppear;
        btl_panel_show_unit(btl_sel_unit);
        btl_sel_unit = -1;
        return;
    }
    btl_panel_show_unit(btl_sel_unit);
    btl_after_action_checks();
}

// The first test that holds decides the phase. The defence battle needs its own test, since
// btl_mission_check answers 0 while one runs; a stage won and a stage failed both lead to the
// result.
void btl_after_action_checks() {
    if (bouei_check() != 0)
        btl_phase = kPhaseBoueiResultPrep;
    else if (btl_mission_check() != 0)
        btl_phase = kPhaseResultPrep;
    else if (encounter_boss_active())
        btl_phase = kPhaseMaouPrep;
}

int32_t btl_no_enemy_left() {
    return btl_mission_running() && btl_world_u32(SP::OFF_GOAL_KIND) == kGoalEmptyField && btl_enemy_count() == 0 ? 1
                                                                                                                  : 0;
}

int32_t btl_mission_check() {
    if (!btl_mission_running() || btl_world_u32(SP::OFF_DEFENCE_FLAG) != 0) return 0;
    const uint64_t turns = static_cast<uint64_t>(btl_world_i64(SP::OFF_TURN_COUNTER));
    // Compared unsigned: a limit of -1 becomes the largest value, which no turn count can exceed.
    const uint64_t limit = static_cast<uint64_t>(btl_world_i64(SP::OFF_TURN_LIMIT));
    // Failure is tested before victory, so a stage whose last unit and last enemy are both gone is
    // failed. With a limit of 20, turn 21 fails in any case, but turn 20 fails only when the
    // mission flag is 10.
    if (unit_list_count(deploy_list) == 0 || turns > limit ||
        (turns == limit && btl_world_u32(SP::OFF_MISSION_FLAG) == kMissionFailedOnTurns))
        return 2;
    // Here an empty field is no victory: 99 defeats with nobody left go on, and 100 win even with
    // enemies still standing.
    if (btl_world_u32(SP::OFF_GOAL_KIND) == kGoalEmptyField)
        return btl_world_u32(SP::OFF_GOAL_DEFEATS) >= kGoalKills ? 1 : 0;
    return btl_enemy_count() == 0 ? 1 : 0;
}
