// The first state of an action: the automatic side asks the rules where to go and whom to strike; the player points
// at a cell, whose options (move, strike, open a chest, move next to a target and strike) the action buttons show,
// and confirms one of them.
#include "battle/rules/ai/btl_ai_choice.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_auto_skill.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"

namespace {

constexpr int32_t kCell = 80;
constexpr int32_t kSplitTop = 20; // the top of a two-option cell chooses the second option

uint8_t* actor() {
    return chr_get(btl_actor);
}

bool in_move_range(int32_t cell) {
    return cell >= 0 && cell < BTL_CELL_MAP && btl_move_map[cell] >= 1;
}
// Where a strike at the cell aims from where the actor stands (the cell, or an aim whose blow lands on the unit
// framed there); -1 when no blow from here lands there.
int32_t strike_aim(int32_t cell) {
    return cell < 0 ? -1 : btl_aim_at_cell(actor(), cell);
}

void add_option(int32_t code) {
    BTL_HOVER_OPTIONS& o = btl_hover_options;
    if (o.count < kActOptionsMax) o.codes[o.count++] = code;
}

// Which option the pointer chooses inside the cell: one alone is always chosen; of two, the top strip chooses the
// second and the rest the first.
int32_t chosen_option(int32_t cell) {
    const BTL_HOVER_OPTIONS& o = btl_hover_options;
    if (o.count <= 0) return -1;
    if (o.count == 1) return 0;
    const int32_t x = mouse_x - (btl_map_ofs_x + kCell * (cell % BTL_STRIP_COLS));
    const int32_t y = mouse_y - (btl_map_ofs_y + kCell * (cell / BTL_STRIP_COLS));
    if (x < 0 || x >= kCell || y < 0 || y >= kCell) return -1;
    return y < kSplitTop ? 1 : 0;
}

// The action buttons show the first two options.
void show_selector() {
    const BTL_HOVER_OPTIONS& o = btl_hover_options;
    btl_act_sel.count = o.count > 2 ? 2 : o.count;
    for (int32_t i = 0; i < 2; i++) btl_act_sel.code[i] = i < o.count ? static_cast<uint32_t>(o.codes[i]) : 0;
    btl_act_sel.hovered = o.chosen;
    btl_act_sel.cell = o.count > 0 ? o.cell : -1;
}

// Where the actor could stand to reach the cell, each scored by the most units a blow from there that lands on the
// target would strike (none when no aim from there lands on it): aimed at the stand itself, as the score once was,
// a blow laid beyond its aim strikes nobody, and the stand would be drawn blind.
struct Stands {
    int32_t cells[BTL_CELL_MAP];
    int32_t score[BTL_CELL_MAP];
    int32_t count = 0;
};
int32_t strikes_landing_on(const uint8_t* a, int32_t target) {
    static int32_t aims[BTL_CELL_MAP];
    int32_t most = 0;
    btl_aims_striking(a, target, aims, &most);
    return most;
}
void find_stands(uint8_t* a, int32_t aim, int32_t target, Stands* out) {
    const int32_t col = btl_unit::col(a), row = btl_unit::row(a);
    const int32_t skill = chr_active_skill(a);
    for (int32_t r = 0; r < BTL_VIEW_ROWS; r++)
        for (int32_t c = 0; c < BTL_VIEW_COLS; c++) {
            const int32_t stand = btl_cell(c, r);
            if (!in_move_range(stand)) continue;
            plat::wr_i32(a, CHR::OFF_CELL_X, c);
            plat::wr_i32(a, CHR::OFF_CELL_Y, r);
            btl_range_cells_build(a, skill);
            if (btl_target_cell_index(aim) < 0) continue;
            out->cells[out->count] = stand;
            out->score[out->count++] = target >= 0 ? strikes_landing_on(a, target) : 0;
        }
    plat::wr_i32(a, CHR::OFF_CELL_X, col);
    plat::wr_i32(a, CHR::OFF_CELL_Y, row);
}

// The unit a move and strike at the cell heads for: a party member there, else an enemy that is not a chest, else
// the chest; -1 when none.
int32_t move_strike_target(int32_t cell) {
    int32_t target = deploy_at_cell(cell);
    if (target < 0) target = btl_cell_enemy_not_chest(cell);
    if (target < 0) target = btl_cell_chest(cell);
    return target;
}

// Walks next to the pointed target and strikes it; strikes at once when it reaches from where it stands.
void move_and_strike(int32_t cell) {
    uint8_t* a = actor();
    btl_move_range_build(a);
    btl_target_cells_mark(a);
    btl_chest_near_move(a);
    if (btl_targets_from_cell(a, cell)) {
        se_play(SEID_SYS_OK);
        btl_act_goto_execute(btl_cell_unit_any(cell), cell);
        return;
    }
    static Stands stands;
    stands.count = 0;
    find_stands(a, cell, move_strike_target(cell), &stands);
    if (stands.count == 0) {
        se_play_sys_err();
        return;
    }
    const int32_t own = btl_unit::cell(a);
    for (int32_t i = 0; i < stands.count; i++) {
        if (stands.cells[i] != own) continue;
        const int32_t enemy = btl_cell_enemy_not_chest(cell);
        btl_act_target = enemy >= 0 ? enemy : btl_cell_chest(cell);
        btl_act_auto = kAutoMoveStrike;
        btl_grid_win_input_off();
        btl_panel_show_pair(-1);
        btl_overlay_reset();
        btl_overlay_targets_on(btl_actor);
        btl_act_goto_target();
        return;
    }
    const int32_t target = move_strike_target(cell);
    if (target < 0) return;
    btl_act_target = target;
    btl_act_auto = kAutoMoveStrike;
    se_play(SEID_SYS_OK);
    btl_overlay_reset();
    int32_t best = -1, n = 0, picks[BTL_CELL_MAP];
    for (int32_t i = 0; i < stands.count; i++) best = stands.score[i] > best ? stands.score[i] : best;
    for (int32_t i = 0; i < stands.count; i++)
        if (stands.score[i] == best) picks[n++] = stands.cells[i];
    btl_act_goto_walk(picks[btl_draw_index(n)]);
}

void do_option(int32_t code, int32_t cell) {
    switch (code) {
    case kActMove:
        se_play(SEID_SYS_OK);
        btl_overlay_reset();
        btl_act_goto_walk(cell);
        break;
    case kActAttack: {
        const int32_t aim = strike_aim(cell);
        if (aim < 0) {
            se_play_sys_err();
            break;
        }
        se_play(SEID_SYS_OK);
        btl_act_goto_execute(btl_cell_unit_any(cell), aim);
        break;
    }
    case kActChest:
        if (btl_chest_beside(cell))
            btl_act_goto_chest(cell);
        else
            se_play_sys_err();
        break;
    case kActOutOfReach:
        move_and_strike(cell);
        break;
    default:
        se_play_sys_err();
        break;
    }
}

// The confirm on a cell: its chosen option, or what the cell offers when it has no list.
void confirm(int32_t cell) {
    const BTL_HOVER_OPTIONS& o = btl_hover_options;
    if (o.count > 0 && o.cell == cell) {
        if (o.chosen < 0) {
            se_play_sys_err();
            return;
        }
        do_option(o.codes[o.chosen], cell);
        return;
    }
    if (btl_chest_beside(cell))
        btl_act_goto_chest(cell);
    else if (in_move_range(cell))
        btl_act_goto_walk(cell);
    else if (const int32_t aim = strike_aim(cell); aim >= 0)
        btl_act_goto_execute(btl_cell_unit_any(cell), aim);
}

// The automatic choice: the special units choose for themselves; the others strike a target in reach, else walk
// toward the cell the rules choose.
void automatic() {
    uint8_t* a = actor();
    BtlAuraFreeze auras; // nobody appears or falls while the unit chooses
    if (btl_unit::stage_unit(a) && a[CHR::OFF_MADE_FLAGGED] != 0 && btl_ai_choose_action()) return;
    bool may_move = btl_move_range_build(a);
    int32_t targets = btl_target_cells_mark(a);
    int32_t chests = btl_chest_near_move(a);
    if (targets == 0 && encounter_is_boss_unit()) {
        btl_auto_skill_pick(a);
        may_move = btl_move_range_build(a);
        targets = btl_target_cells_mark(a);
        chests = btl_chest_near_move(a);
    }
    const int32_t goal = btl_ai_target_cell();
    btl_timer = 0;
    if (!may_move && targets == 0 && chests == 0) {
        btl_act_finish();
        return;
    }
    if (sys_para && plat::rd_u32(sys_para, SP::OFF_DEFENCE_COUNT) >= SP::DEFENCE_LIST_MAX) a[CHR::OFF_AI_HOLD] = 0;
    if (a[CHR::OFF_AI_HOLD] == 0) {
        int32_t near = -1;
        if (targets > 0 && !btl_ai_walks_to_strike()) {
            // Aimed where the blow covers the target: a blow laid beyond its aim would swing at air on its cell.
            const int32_t target = btl_ai_pick_target();
            btl_act_goto_execute(target, btl_ai_aim_covering(target));
        } else if (const int32_t stand = btl_ai_walks_to_strike() ? -1 : btl_ai_stand_to_strike(&near); stand >= 0) {
            // A foe in reach that no aim strikes from here (beside the unit): it steps to where one does.
            btl_act_target = near;
            btl_act_goto_walk(stand);
        } else if (goal >= 0) {
            btl_act_goto_walk(goal);
        } else {
            btl_act_finish();
        }
        return;
    }
    if (goal >= 0)
        btl_act_goto_walk(goal);
    else
        btl_act_arrive(btl_unit::cell(a));
}

// The unit on the hovered cell for the panels: with a skill that needs no aim, the party member there.
int32_t pointed_unit(int32_t cell) {
    if (cell < 0) return -1;
    return btl_skill_no_aim() ? deploy_at_cell(cell) : unit_at_cell(cell);
}

} // namespace

void btl_hover_options_build(bool aiming) {
    const int32_t cell = btl_grid_hovered_cell();
    BTL_HOVER_OPTIONS& o = btl_hover_options;
    if (cell < 0) {
        o = BTL_HOVER_OPTIONS{0, {0, 0, 0, 0}, -1, -1};
        btl_act_sel_reset();
        return;
    }
    if (!(key_trg & KEY_LBUTTON) && (cell != o.cell || o.count == 0)) {
        o = BTL_HOVER_OPTIONS{0, {0, 0, 0, 0}, cell, -1};
        if (!aiming && in_move_range(cell)) add_option(kActMove);
        if (btl_chest_beside(cell)) add_option(kActChest);
        if (strike_aim(cell) >= 0) add_option(kActAttack);
        if (!aiming && o.count == 0 && btl_mark_map[cell] >= 2) add_option(kActOutOfReach);
    }
    o.chosen = chosen_option(cell);
    show_selector();
}

// The panels follow the unit under the pointer; when it changes the actor's maps are built again for the overlay.
void btl_act_panel_follow() {
    const int32_t id = pointed_unit(btl_grid_hovered_cell());
    if (id == btl_hover_unit) return;
    BtlAuraFreeze auras;
    btl_hover_unit = id;
    uint8_t* a = actor();
    btl_move_range_build(a);
    btl_target_cells_mark(a);
    btl_chest_near_move(a);
    if (id < 0) btl_panel_hide(&btl_panel_right);
    btl_panel_show_pair(id);
}

// The wheel turns the actor's skill; the panels then show it anew.
void btl_act_wheel() {
    if (!(key_trg & (KEY_WHEEL_UP | KEY_WHEEL_DOWN))) return;
    chr_skill_cycle(actor(), key_trg & KEY_WHEEL_UP ? -1 : 1);
    btl_hover_unit = -100;
}

void btl_act_choose_command() {
    if (btl_act_auto != kAutoPlayer) {
        automatic();
        return;
    }
    btl_hover_options_build(false);
    const int32_t cell = btl_grid_hovered_cell();
    if ((key_trg & KEY_CONFIRM) && cell >= 0) {
        confirm(cell);
        return;
    }
    if (key_trg & KEY_CANCEL) {
        btl_act_state = kActCancelled;
        return;
    }
    btl_act_wheel();
    btl_act_panel_follow();
}
