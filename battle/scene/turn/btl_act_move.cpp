// The walk of an action: the unit goes to its goal cell; there it retreats through an exit marker, stays held when
// nothing is in reach, goes on to choose its target, or, bound for the castle, steps inside and joins its defenders.
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_walk.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr int32_t kEffectIntoCastle = 12;

enum Step : int32_t { kStart = 0, kWalking = 10, kArrived = 11, kIntoCastle = 22 };

void arrived(uint8_t* a) {
    btl_mark_clear();
    if (a && a[CHR::OFF_AI_HOLD] != 0) {
        plat::wr_u32(a, CHR::OFF_STATE, CHR::STATE_HIDDEN);
        btl_eff_start(kEffectIntoCastle, btl_actor);
        btl_act_step = kIntoCastle;
        return;
    }
    if (btl_cell_side8(btl_unit::cell(a)) >= 0) {
        deploy_retreat();
        btl_party_class18_reset();
        btl_act_finish();
        return;
    }
    BtlAuraFreeze auras;
    if (btl_target_cells_mark(a) == 0 && btl_chest_near_actor() == 0) {
        chr_hold_begin();
        btl_act_finish();
        return;
    }
    btl_act_goto_target();
    const bool player = btl_act_auto == kAutoPlayer || btl_act_auto == kAutoMoveStrike;
    if (player)
        btl_grid_win_input_on();
    else
        btl_grid_win_input_off();
    btl_panel_show_pair(-1);
    btl_overlay_targets_on(btl_actor);
    if (player) btl_overlay_move_on();
    // The player aims from here: where the blow would land shows as in the command choice.
    if (btl_act_auto == kAutoPlayer) btl_overlay_area_on();
}

} // namespace

void btl_act_move() {
    uint8_t* a = chr_get(btl_actor);
    switch (btl_act_step) {
    case kStart:
        btl_walk_start();
        btl_grid_win_input_off();
        btl_act_step = kWalking;
        break;
    case kWalking:
        if (btl_walk_step()) btl_act_step = kArrived;
        break;
    case kArrived:
        arrived(a);
        break;
    case kIntoCastle:
        if (!btl_eff_idle()) break;
        if (a) plat::wr_u32(a, CHR::OFF_STATE, CHR::STATE_ACTED);
        btl_defence_join();
        btl_act_state = kActDone;
        break;
    default:
        break;
    }
}
