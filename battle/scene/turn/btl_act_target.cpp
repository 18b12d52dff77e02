// The target of an action: where the automatic side aims (at its target's cell, or at the cell that reaches it
// best), and the player's pointing at a cell to strike or at a chest beside the unit to open.
#include "battle/rules/ai/btl_ai_choice.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "data/field/unit_hold.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"

namespace {

// Stage units below this level aim at any cell that reaches their target, not the one that reaches the most.
constexpr int64_t kCarefulLevel = 201;

bool alive(int32_t id) {
    return btl_unit::hp(chr_get(id)) > 0;
}

bool strike_if_found(int32_t target, int32_t aim) {
    if (aim < 0 || !btl_targets_from_cell(chr_get(btl_actor), aim)) return false;
    btl_act_goto_execute(target, aim);
    return true;
}

// Strikes at the aim when its area covers the target: an aim whose area lies beyond it (a sweep at the target's own
// cell) would swing at air, or at somebody else.
bool strike_if_covers(int32_t target, int32_t aim) {
    if (aim < 0 || !btl_targets_from_cell(chr_get(btl_actor), aim)) return false;
    for (int32_t i = 0; i < btl_hit_list.count; i++)
        if (btl_hit_list.ids[i] == target) {
            btl_act_goto_execute(target, aim);
            return true;
        }
    return false;
}

// The target's own cell, else the cell that reaches it best (that one first for a player's move and strike), else
// any cell whose area covers it.
bool strike_target(int32_t target, bool best_first = false) {
    const uint8_t* t = chr_get(target);
    if (!t) return false;
    // Each aim is asked only when the one before missed: the choices draw random numbers.
    const auto own = [&] { return strike_if_covers(target, btl_unit::cell(t)); };
    const auto best = [&] { return strike_if_covers(target, btl_aim_for_target(target)); };
    const bool struck = best_first ? best() || own() : own() || best();
    return struck || strike_if_covers(target, btl_ai_aim_covering(target));
}

void automatic() {
    BtlAuraFreeze auras; // nobody appears or falls while the unit aims
    uint8_t* a = chr_get(btl_actor);
    btl_target_cells_mark(a);
    switch (btl_act_auto) {
    case kAutoAimFixed:
        if (!strike_if_found(btl_act_target, btl_act_aim)) btl_act_finish();
        break;
    case kAutoMoveStrike:
        if (!strike_target(btl_act_target, true)) btl_act_finish();
        break;
    default: {
        if (!alive(btl_act_target)) btl_act_target = btl_ai_pick_target();
        if (strike_target(btl_act_target)) break;
        btl_act_target = btl_ai_pick_target();
        if (!strike_target(btl_act_target)) btl_act_finish();
        break;
    }
    }
}

void player_confirm(int32_t cell) {
    const BTL_HOVER_OPTIONS& o = btl_hover_options;
    uint8_t* a = chr_get(btl_actor);
    if (o.count > 0 && o.cell == cell) {
        const int32_t code = o.chosen >= 0 ? o.codes[o.chosen] : -1;
        if (code == kActChest && btl_chest_beside(cell)) {
            btl_act_goto_chest(cell);
        } else if (const int32_t aim = btl_aim_at_cell(a, cell); code == kActAttack && aim >= 0) {
            se_play(SEID_SYS_OK);
            btl_act_goto_execute(btl_cell_unit_any(cell), aim);
        } else {
            se_play_sys_err();
        }
        return;
    }
    if (btl_chest_beside(cell))
        btl_act_goto_chest(cell);
    else if (const int32_t aim = btl_aim_at_cell(a, cell); aim >= 0)
        btl_act_goto_execute(btl_cell_unit_any(cell), aim);
}

} // namespace

int32_t btl_aim_for_target(int32_t target) {
    uint8_t* a = chr_get(btl_actor);
    if (!chr_get(target) || !a) return -1;
    btl_range_cells_build(a, chr_active_skill(a));
    static int32_t range[BTL_CELL_MAP], cells[BTL_CELL_MAP], hits[BTL_CELL_MAP];
    int32_t n_range = 0, n = 0, best = 0;
    for (int32_t i = 0; i < btl_target_cells.count && i < BTL_CELL_MAP; i++)
        range[n_range++] = btl_target_cells.cells[i];
    for (int32_t i = 0; i < n_range; i++) {
        if (!btl_targets_from_cell(a, range[i])) continue;
        bool hits_target = false;
        for (int32_t k = 0; k < btl_hit_list.count; k++) hits_target = hits_target || btl_hit_list.ids[k] == target;
        if (!hits_target) continue;
        cells[n] = range[i];
        hits[n++] = btl_hit_list.count;
        best = btl_hit_list.count > best ? btl_hit_list.count : best;
    }
    if (n == 0) return -1;
    if (!(btl_unit::stage_unit(a) && btl_unit::level(a) < kCarefulLevel)) {
        int32_t most[BTL_CELL_MAP], m = 0;
        for (int32_t i = 0; i < n; i++)
            if (hits[i] == best) most[m++] = cells[i];
        const int32_t pick = most[btl_draw_index(m)];
        if (btl_targets_from_cell(a, pick)) return pick;
    }
    const int32_t pick = cells[btl_draw_index(n)];
    return btl_targets_from_cell(a, pick) ? pick : -1;
}

void btl_act_choose_target() {
    if (btl_act_auto != kAutoPlayer) {
        automatic();
        return;
    }
    btl_hover_options_build(true);
    const int32_t cell = btl_grid_hovered_cell();
    if ((key_trg & KEY_CONFIRM) && cell >= 0) {
        player_confirm(cell);
        return;
    }
    if (key_trg & KEY_CANCEL) {
        chr_hold_begin();
        btl_act_finish();
        return;
    }
    btl_act_wheel();
    btl_act_panel_follow();
}
