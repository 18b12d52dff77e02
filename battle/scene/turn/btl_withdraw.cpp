// Units leaving the field at the player's word: the withdraw selection (the player marks party members, then each
// fades out and goes home whole), a stage's exit unit that is ready, and the withdrawal of every member who has not
// acted yet. Giving up sends the whole party home the same way, one after another.
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"

namespace {

enum Step : int32_t { kSelect = 0, kHide = 1, kPause = 2, kShow = 3, kNext = 20, kLeaving = 21, kEnd = 100 };
constexpr int32_t kEffectLeave = 6;
constexpr int32_t kPauseTime = 10;
constexpr uint32_t kRoleStays = 13; // units that never leave by the player's word
constexpr uint32_t kChosen = 2;     // the withdraw mark's bit of a chosen member
// Command-bar layouts and buttons of the selections.
constexpr int32_t kLayoutWithdraw = 14, kLayoutWithdrawAll = 18;
constexpr int32_t kComWithdraw = 14, kComSelectOk = 27, kComSelectClose = 28, kComAllOk = 29, kComAllClose = 30;

int32_t leaving = -1;

uint32_t mark(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_WORD_5192);
}
bool may_leave(const uint8_t* u) {
    return u && btl_unit::kind(u) != kKindCastle && plat::rd_u32(u, CHR::OFF_ROLE) != kRoleStays;
}

// The first deployed member the selection sends away, -1 when none is left.
int32_t next_chosen() {
    int32_t ids[SP::DEPLOY_MAX];
    const uint32_t n = unit_list_copy(deploy_list, ids);
    for (uint32_t i = 0; i < n; i++) {
        const uint8_t* u = chr_get(ids[i]);
        if (!may_leave(u)) continue;
        if (btl_player_state == kPlayerWithdraw
                ? (mark(u) & kChosen) != 0
                : btl_unit::state(u) == CHR::STATE_STANDING && plat::rd_u32(u, CHR::OFF_LIFT_MARK) != 0)
            return ids[i];
    }
    return -1;
}

// The chosen marks of the members who stay go with the selection.
void unchoose_all() {
    btl_withdraw_marks_off();
    int32_t ids[SP::DEPLOY_MAX];
    const uint32_t n = unit_list_copy(deploy_list, ids);
    for (uint32_t i = 0; i < n; i++)
        if (uint8_t* u = chr_get(ids[i])) plat::wr_u32(u, CHR::OFF_WORD_5192, mark(u) & ~kChosen);
}

// The selection closed without anybody leaving.
void close() {
    unchoose_all();
    comk_build();
    btl_player_state = kPlayerInput;
    btl_phase_step = 0;
    btl_field_restore();
}

void toggle() {
    const int32_t cell = btl_grid_hovered_cell();
    const int32_t id = cell >= 0 ? deploy_at_cell(cell) : -1;
    btl_hover_show(id);
    uint8_t* u = id >= 0 ? chr_get(id) : nullptr;
    if (!(key_trg & KEY_CONFIRM) || !may_leave(u)) return;
    se_play(SEID_SYS_OK);
    plat::wr_u32(u, CHR::OFF_WORD_5192, mark(u) ^ kChosen);
}

void select() {
    const int32_t pressed = btl_comk_pressed();
    const int32_t bar = btl_sysbar_pressed();
    const bool all = btl_player_state == kPlayerWithdrawAll;
    if ((key_trg & KEY_CANCEL) || pressed == (all ? kComAllClose : kComSelectClose)) {
        close();
        return;
    }
    if (pressed == (all ? kComAllOk : kComSelectOk) || (!all && (pressed == kComWithdraw || bar == kComWithdraw))) {
        sysbar_input_off();
        comk_input_off();
        btl_phase_step = all ? kNext : kHide;
        return;
    }
    if (!all) toggle();
}

} // namespace

void btl_withdraw_open(int32_t state) {
    btl_player_state = state;
    btl_phase_step = kSelect;
    btl_comk_layout(state == kPlayerWithdrawAll ? kLayoutWithdrawAll : kLayoutWithdraw);
    if (state == kPlayerWithdraw) btl_withdraw_marks_on();
}

void btl_leave_begin(int32_t id) {
    leaving = id;
    btl_sel_unit = id;
    chr_hold_cancel(id);
    if (uint8_t* u = chr_get(id)) plat::wr_u16(u, CHR::OFF_KO_MARK, 0);
    btl_eff_start(kEffectLeave, id);
}

// The unit goes home whole: no rest to take, full HP and MP, no statuses.
void btl_leave_end() {
    if (uint8_t* u = chr_get(leaving)) {
        plat::wr_i64(u, CHR::OFF_REST_NEEDED, 0);
        plat::wr_i64(u, CHR::OFF_REST_PASSED, 0);
        plat::wr_u32(u, CHR::OFF_WAIT_COUNT, 0);
        plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
        plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
        btl_status_clear_all(u);
    }
    deploy_remove(leaving);
    // The fade's end may have sent it to rest already: it leaves whole, with no rest to take.
    if (uint8_t* u = chr_get(leaving)) plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
}

void btl_withdraw() {
    if (btl_player_state == kPlayerExitUnit) {
        // A stage's exit unit fades out; the stage then goes on.
        if (btl_phase_step == 0) {
            btl_eff_start(kEffectLeave, role8_id_here());
            btl_phase_step = 1;
        } else if (btl_eff_idle()) {
            btl_phase_step = 0;
            btl_player_state = kPlayerRestore;
        }
        return;
    }
    switch (btl_phase_step) {
    case kSelect:
        select();
        break;
    case kHide:
        btl_grid_win_hide();
        btl_timer = 0;
        btl_phase_step = kPause;
        break;
    case kPause:
        btl_timer += frame_step();
        if (btl_timer >= kPauseTime) btl_phase_step = kShow;
        break;
    case kShow:
        btl_grid_win_show();
        btl_grid_win_input_off();
        btl_phase_step = kNext;
        break;
    case kNext: {
        const int32_t id = next_chosen();
        if (id < 0) {
            btl_phase_step = kEnd;
            break;
        }
        btl_leave_begin(id);
        btl_phase_step = kLeaving;
        break;
    }
    case kLeaving:
        if (!btl_eff_idle()) break;
        btl_leave_end();
        btl_phase_step = kNext;
        break;
    default:
        unchoose_all();
        comk_build();
        btl_phase_step = 0;
        btl_player_state = kPlayerRestore;
        break;
    }
}
