// The command menu of the player phase (its state 40): the courage window opens, the player buys an action and
// carries it out on the field (a unit acts again, a unit moves to a free cell, the power charge, an advance, a strike
// on whole rows of enemies), and the field is given back.
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_standing.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/courage/yuki.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/play_stats.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

// Values of btl_phase_step. Each hundred belongs to one action, and its later steps follow within
// that hundred. kOpen has to stay 0, because leaving the menu resets the step to 0 and the next
// visit must start by opening the window.
enum Step : int32_t {
    kOpen = 0,
    kChoose = 1,
    kActAgain = 100,
    kActAgainStand = 110,
    kMovePick = 200,
    kMoveMark = 210,
    kMoveCell = 220,
    kMoveDone = 250,
    kAdvance = 300,
    kAdvanceAnswer = 301,
    kAdvanceGo = 310,
    kCharge = 400,
    kChargeAnswer = 401,
    kChargeGo = 410,
    kStrike = 500,
    kStrikeGo = 510,
    kStrikeWait = 520,
    kClose = 1000,
};
// Command-bar layouts of the actions, and their button that goes back.
constexpr int32_t kLayoutActAgain = 27, kLayoutMove = 28, kLayoutMoveCell = 29, kLayoutStrike = 30;
constexpr int32_t kComBack = 47;
constexpr int32_t kEffectStandAgain = 10;

// The new step runs on the next call of btl_command_menu, not at once. The rest of the calling
// function still runs, which is why yuki_spend can follow goto_step(kClose).
void goto_step(int32_t step) {
    btl_phase_step = step;
}

bool back_pressed() {
    return (key_trg & KEY_CANCEL) || btl_comk_pressed() == kComBack;
}

// The action's field: the window gone, the command bar of the action, the grid and the system bar on.
void to_field(int32_t layout) {
    yuki_win_close();
    sysbar_input_off();
    comk_input_off();
    btl_comk_layout(layout);
    btl_grid_win_input_on();
    btl_grid_win_show();
    sysbar_input_on();
}

void choose() {
    yuki_win_update();
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        goto_step(kClose);
        return;
    }
    // No item is under the pointer when the window is missing or the pointer is off its entries;
    // the step then waits. The item's value1 is the action id.
    const HIT_DATA* it = yuki_waku ? hit_current_item(yuki_waku->hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM)) return;
    const int32_t id = it->value1;
    // A refused action leaves the step at kChoose, so the window stays open for another choice.
    if (!yuki_action_allowed(id)) {
        se_play(SEID_SYS_OK);
        return;
    }
    // Kept for the later steps: move_cell takes the cost from it and advance_go the number of
    // columns.
    yuki_win.chosen = id;
    if (id == kYukiClose) {
        goto_step(kClose);
    } else if (id == kYukiActAgain || id == kYukiMoveUnit) {
        to_field(id == kYukiActAgain ? kLayoutActAgain : kLayoutMove);
        se_play(SEID_SYS_OK);
        goto_step(id == kYukiActAgain ? kActAgain : kMovePick);
    } else if (id == kYukiPowerCharge) {
        goto_step(kCharge);
    } else if (id <= kYukiAdvance5) {
        goto_step(kAdvance);
    } else {
        to_field(kLayoutStrike);
        btl_overlay_reset();
        // The width follows from the id: an id of 10 gives 2. The overlay band and
        // btl_castle_strike_begin both use it.
        yuki_win.width = id - 8;
        btl_overlay_band_on(yuki_win.width);
        goto_step(kStrike);
    }
}

// A party member that has acted this turn stands again.
void act_again() {
    if (back_pressed()) {
        goto_step(kClose);
        return;
    }
    const int32_t cell = btl_grid_hovered_cell();
    // Only deployed units are looked up here, so an enemy's cell gives no id and confirming on it
    // does nothing.
    const int32_t id = cell >= 0 ? deploy_at_cell(cell) : -1;
    btl_hover_show(id);
    if (!(key_trg & KEY_CONFIRM) || id < 0) return;
    uint8_t* u = chr_get(id);
    // Only a unit that has already acted qualifies; for others the error sound plays and the step
    // keeps waiting for a choice.
    if (btl_unit::state(u) != CHR::STATE_ACTED) {
        se_play_sys_err();
        return;
    }
    se_play_kaifuku();
    if (!btl_unit::stage_unit(u)) stat_reaction_count(u);
    btl_eff_start(kEffectStandAgain, id);
    yuki_win.unit = id;
    goto_step(kActAgainStand);
}
void act_again_stand() {
    // The effect was started one call earlier, and the unit's state changes only now. The courage
    // is spent here too, so going back during the choice costs nothing.
    if (uint8_t* u = chr_get(yuki_win.unit)) plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
    goto_step(kClose);
    yuki_spend();
}

// Any party member, or an enemy that is not fixed to its cell, goes to a free cell of the view.
void move_pick() {
    if (back_pressed()) {
        goto_step(kClose);
        return;
    }
    const int32_t cell = btl_grid_hovered_cell();
    if (!(key_trg & KEY_CONFIRM) || cell < 0) return;
    // The cell is asked for a deployed unit, then an enemy, then a guest, and the first id found
    // is taken. An empty cell is ignored without a sound.
    int32_t id = deploy_at_cell(cell);
    if (id < 0) id = btl_cell_enemy(cell);
    if (id < 0) id = deploy_guest_at_cell(cell);
    if (id < 0) return;
    const uint8_t* u = chr_get(id);
    // The fixed flag is tested for whichever kind of unit was found, not just for enemies.
    if (!u || plat::rd_u32(u, CHR::OFF_FIXED_FLAG) != 0) {
        se_play_sys_err();
        return;
    }
    se_play(SEID_SYS_OK);
    yuki_win.unit = id;
    goto_step(kMoveMark);
}
void move_mark() {
    btl_comk_layout(kLayoutMoveCell);
    btl_overlay_reset();
    // The whole map is cleared, not just the view, because move_cell accepts any cell marked 1 or
    // more and old marks would otherwise count as targets. Then only the free cells in view are
    // marked.
    for (int32_t c = 0; c < BTL_CELL_MAP; c++) btl_move_map[c] = 0;
    for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
        for (int32_t col = 0; col < BTL_VIEW_COLS; col++)
            if (btl_cell_free(btl_cell(col, row))) btl_move_map[btl_cell(col, row)] = 1;
    btl_overlay_move_on();
    btl_grid_win_input_on();
    goto_step(kMoveCell);
}
void move_cell() {
    // Cancelling here returns to the choice of a unit rather than closing the menu, so the overlay
    // and the command bar go back to that step's look.
    if (key_trg & KEY_CANCEL) {
        se_play_sys_cancel();
        btl_overlay_reset();
        btl_comk_layout(kLayoutMove);
        goto_step(kMovePick);
        return;
    }
    const int32_t cell = btl_grid_hovered_cell();
    if (!(key_trg & KEY_CONFIRM) || cell < 0 || btl_move_map[cell] < 1) return;
    se_play_kaifuku();
    btl_overlay_reset();
    btl_sel_unit2 = yuki_win.unit;
    // The snapshot and the hold come before the new cell is written, so they are made while the
    // record still has the old position. The hold is given the action's cost.
    chr_snapshot(yuki_win.unit);
    chr_hold_begin2(static_cast<uint32_t>(yuki_action_cost(yuki_win.chosen)));
    btl_grid_win_input_off();
    if (uint8_t* u = chr_get(yuki_win.unit)) {
        // A cell number is row times BTL_STRIP_COLS plus column, so the remainder is the column
        // and the quotient the row. With 10 columns, cell 23 would be column 3, row 2.
        plat::wr_i32(u, CHR::OFF_CELL_X, cell % BTL_STRIP_COLS);
        plat::wr_i32(u, CHR::OFF_CELL_Y, cell / BTL_STRIP_COLS);
    }
    goto_step(kMoveDone);
}
void move_done() {
    if (uint8_t* u = chr_get(yuki_win.unit)) {
        plat::wr_u32(u, CHR::OFF_LIFT_MARK, 0);
        // Only a unit in the placed state is set to standing. Any other state is kept, so a unit
        // that has acted does not get its turn back by being moved.
        if (btl_unit::state(u) == CHR::STATE_PLACED) plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
    }
    goto_step(kClose);
    yuki_spend();
}

// The advance pays for itself, a point a column, as it walks.
void advance() {
    // An option of 0 skips the question and goes straight to the advance.
    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_OPT_ADVANCE_CONFIRM) == 0) {
        goto_step(kAdvanceGo);
        return;
    }
    // Hit areas are suspended while the question is open; answered() resumes them once an answer
    // is in.
    hit_suspend_all();
    yesno_open("前進してよろしいですか？");
    goto_step(kAdvanceAnswer);
}
// The question's answer: -1 while none is given; the window is closed once it is.
int32_t answered() {
    const int yes = yesno_answer();
    if (yes < 0) return -1;
    yesno_close();
    if (hit_suspended) hit_resume_all();
    return yes;
}
// Leaves the menu without passing through close(). The step is set to 0 for the walk phase, and
// yuki_spend is not called. The column count is the id less 3, so an id of 5 advances two columns.
void advance_go() {
    yuki_win_close();
    comk_build();
    sysbar_input_off();
    btl_advance_count = yuki_win.chosen - 3;
    btl_player_state = kPlayerInput;
    goto_step(0);
    btl_phase = kPhaseWalkPrep;
    chr_hold_clear();
}

void charge() {
    hit_suspend_all();
    yesno_open("パワーチャージを発動しますか？");
    goto_step(kChargeAnswer);
}
void charge_answer() {
    const int32_t yes = answered();
    if (yes < 0) return;
    if (yes)
        se_play_kaifuku();
    else if (key_trg & KEY_CONFIRM)
        se_play(SEID_SYS_OK);
    goto_step(yes ? kChargeGo : kClose);
}
// The bonus turn is started before the courage is spent. The window is closed here already, one
// call before close() does its own clean-up.
void charge_go() {
    bonus_turn_start();
    yuki_spend();
    yuki_win_close();
    goto_step(kClose);
}

void strike() {
    if (back_pressed()) {
        goto_step(kClose);
        return;
    }
    const int32_t cell = btl_grid_hovered_cell();
    // The panel follows a deployed unit under the pointer, but the strike accepts any cell with a
    // number of 0 or more, occupied or not.
    btl_hover_show(cell >= 0 ? deploy_at_cell(cell) : -1);
    if (!(key_trg & KEY_CONFIRM) || cell < 0) return;
    yuki_win.cell = cell;
    goto_step(kStrikeGo);
}
// The band and the grid input go off before the strike begins, so no other cell can be picked
// while it plays. Courage is spent once the strike has begun, and kStrikeWait follows.
void strike_go() {
    btl_overlay_reset();
    btl_grid_win_input_off();
    btl_castle_strike_begin(yuki_win.cell, yuki_win.width);
    yuki_spend();
    goto_step(kStrikeWait);
}

// The field given back; then the tests that may end the stage.
void close() {
    btl_panels_hide();
    btl_hover_unit = -100;
    yuki_win_close();
    btl_overlay_reset();
    btl_grid_win_input_on();
    btl_grid_win_show();
    sysbar_input_on();
    comk_build();
    comk_input_on();
    btl_player_state = kPlayerInput;
    goto_step(0);
    btl_after_action_checks();
}

} // namespace

void btl_command_menu() {
    // One step runs per call, so an action stretches over several frames and its state has to live
    // in yuki_win and btl_phase_step.
    switch (btl_phase_step) {
    case kOpen:
        yuki_win_open();
        goto_step(kChoose);
        break;
    case kChoose:
        choose();
        break;
    case kActAgain:
        act_again();
        break;
    case kActAgainStand:
        act_again_stand();
        break;
    case kMovePick:
        move_pick();
        break;
    case kMoveMark:
        move_mark();
        break;
    case kMoveCell:
        move_cell();
        break;
    case kMoveDone:
        move_done();
        break;
    case kAdvance:
        advance();
        break;
    case kAdvanceAnswer: {
        const int32_t yes = answered();
        // While answered() gives -1 the step stays as it is and the question is asked about again
        // on the next call.
        if (yes >= 0) goto_step(yes ? kAdvanceGo : kClose);
        break;
    }
    case kAdvanceGo:
        advance_go();
        break;
    case kCharge:
        charge();
        break;
    case kChargeAnswer:
        charge_answer();
        break;
    case kChargeGo:
        charge_go();
        break;
    case kStrike:
        strike();
        break;
    case kStrikeGo:
        strike_go();
        break;
    case kStrikeWait:
        // The playback is advanced once per call, and the menu closes only when it reports that it
        // has finished.
        if (btl_playback_update()) goto_step(kClose);
        break;
    // Takes kClose and any step value without a case of its own, so an unknown step gives the
    // field back instead of hanging the menu.
    default:
        close();
        break;
    }
}
