// The player phase's input in its resting state: the system bar's modes, the exits of a stage, the field's cells
// (the unit under the pointer shown, a standing unit chosen, an enemy's ranges, a party member's next skill), the
// bars' zone and the command bar's buttons.
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_skill_win.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/field_rewards.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/field/unit_hold.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

constexpr int32_t kBarZoneY = 553;
// Command-bar buttons of the field.
enum ComId : int32_t {
    kComAdvance = 7,
    kComWithdrawAll = 11,
    kComHoldBack = 12,
    kComEndTurn = 13,
    kComWithdraw = 14,
    kComCommands = 15,
    kComSquad = 52,
    kComGiveUp = 53,
};
constexpr int32_t kModeSquad = 4;

void request(int32_t mode, bool recheck) {
    if (recheck) btl_recheck = 1;
    main_mode_request(mode);
}

// The system bar's buttons carry the mode they ask for; the advance and the withdrawal stay on the field.
bool system_bar() {
    HIT_DATA* it = sysbar_win ? hit_current_item(sysbar_win->hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM) || it->value2 == 0) return false;
    se_play(SEID_SYS_OK);
    const int32_t v = it->value1;
    if (v == 1 || v == 2 || (v >= 5 && v <= 10) || v == 12) {
        request(v, true);
    } else if (v == 4 || v == 22) {
        btl_hover_unit = -100;
        btl_panels_hide();
        request(v, true);
    } else if (v >= 15 && v <= 17) {
        request(v, false);
    } else if (v == 13) {
        if (courage_bonus_due()) btl_player_state = kPlayerAdvance;
    } else if (v == 14) {
        btl_withdraw_open(kPlayerWithdraw);
    }
    btl_phase_step = 0;
    return true;
}

// A stage's exits: a unit due to leave, a defence battle or the stage itself decided.
bool exits() {
    switch (retreat_ready_check()) {
    case 2:
        btl_stage_flag_clear();
        btl_phase = kPhaseNextStagePrep;
        return true;
    case 1:
        sysbar_input_off();
        comk_input_off();
        btl_player_state = kPlayerExitUnit;
        return true;
    default:
        break;
    }
    if (bouei_check() != 0) {
        btl_phase = kPhaseBoueiResultPrep;
        return true;
    }
    if (btl_mission_check() != 0) {
        btl_phase = kPhaseResultPrep;
        return true;
    }
    return false;
}

int32_t unit_on(int32_t cell) {
    if (cell < 0) return -1;
    for (int32_t (*look)(int32_t) : {deploy_at_cell, btl_cell_enemy, btl_cell_non_enemy, deploy_guest_at_cell}) {
        const int32_t id = look(cell);
        if (id >= 0) return id;
    }
    return -1;
}

bool own_side(int32_t id) {
    return unit_list_has(deploy_list, id) || unit_list_has(deploy_guest_list, id);
}

bool any_move() {
    for (int32_t c = 0; c < BTL_CELL_MAP; c++)
        if (btl_move_map[c] >= 1) return true;
    return false;
}

// A party member or guest chosen: its action begins when it can move or reach somebody.
void choose_own(uint8_t* u, int32_t id) {
    se_play(SEID_SYS_OK);
    btl_move_range_build(u);
    const int32_t targets = btl_target_cells_mark(u);
    if (!any_move() && targets == 0) return;
    btl_sel_unit = id;
    btl_act_begin_fresh(u);
    chr_snapshot(id);
    btl_again_roll(u);
    btl_player_state = kPlayerUnit;
    sysbar_input_off();
    comk_input_off();
    btl_phase_step = 0;
}

void show_enemy_ranges(uint8_t* u, int32_t id, int32_t cell) {
    se_play(SEID_SYS_OK);
    btl_move_range_build(u);
    btl_target_cells_mark(u);
    btl_overlay_reset();
    btl_overlay_move_on();
    btl_overlay_targets_on(id);
    btl_overlay_unit_info_on(id); // its name plate, bars and statuses over it while its ranges show
    btl_enemy_range_begin(cell);
}

// The cells; whether a cancel was used.
bool cells() {
    const int32_t cell = btl_grid_hovered_cell();
    const int32_t id = unit_on(cell);
    btl_hover_show(id);
    uint8_t* u = id >= 0 ? chr_get(id) : nullptr;
    if (!u || btl_unit::state(u) != CHR::STATE_STANDING) return false;
    if (key_trg & KEY_CONFIRM) {
        if (btl_unit_block_status(u) != 0) {
            se_play_sys_err();
        } else if (own_side(id)) {
            choose_own(u, id);
        } else if (btl_unit::side(u) == BTL_SIDE_ENEMY) {
            show_enemy_ranges(u, id, cell);
        }
        return false;
    }
    if ((key_trg & KEY_CANCEL) && own_side(id)) {
        chr_skill_cycle(u, 1);
        btl_skill_win_open(u);
        return true;
    }
    return false;
}

void bar_zone() {
    const int32_t focus = mouse_y >= kBarZoneY || (!btl_mission_running() && mouse_x < 0) ? 1 : 0;
    if (focus == btl_bar_focus) return;
    btl_bar_focus = focus;
    comk_input_on();
}

void command_bar() {
    const int32_t button = btl_comk_pressed();
    if (button < 0) return;
    se_play(SEID_SYS_OK);
    switch (button) {
    case kComAdvance:
        if (courage_bonus_due()) {
            btl_recheck = 1;
            btl_player_state = kPlayerAdvance;
        }
        break;
    case kComWithdrawAll:
        if (deploy_has_lifted()) {
            btl_recheck = 1;
            btl_withdraw_open(kPlayerWithdrawAll);
        }
        break;
    case kComHoldBack:
        if (chr_hold_active()) chr_hold_restore();
        break;
    case kComEndTurn:
        // The turn's end moves the expeditions' clocks on: the allies' next turn looks for those come home.
        btl_recheck = 1;
        btl_player_state = kPlayerEndTurn;
        break;
    case kComWithdraw:
        btl_recheck = 1;
        btl_withdraw_open(kPlayerWithdraw);
        break;
    case kComCommands:
        btl_recheck = 1;
        btl_player_state = kPlayerCommandMenu;
        break;
    case kComSquad:
        request(kModeSquad, true);
        break;
    case kComGiveUp:
        btl_recheck = 1;
        btl_player_state = kPlayerGiveUp;
        break;
    default:
        break;
    }
    btl_phase_step = 0;
}

} // namespace

void btl_player_input() {
    if (btl_notices()) return;
    main_input_lock = 0;
    if (system_bar() || exits()) return;
    const bool cancel_used = cells();
    if (btl_player_state != kPlayerInput) return;
    if ((key_trg & KEY_CANCEL) && !cancel_used) return;
    bar_zone();
    command_bar();
}
