// The automatic choice's trial of every skill of the set: the run over the field that values each cell, the stand
// cells the unit can reach, every aim in range from each, and the best candidates each slot keeps.
#include "battle/scene/turn/btl_ai_choose.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "battle/rules/ai/btl_ai_simulate.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_costs.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save_layout.hpp"
#include "data/skill.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

BTL_AI_CANDS btl_ai_work;
BTL_AI_CANDS btl_ai_kept;
BTL_AI_SLOT btl_ai_slots[kAiSlots];
int32_t btl_ai_aim_count[kAiSlots][BTL_CELL_MAP];
uint32_t btl_ai_aim_best[kAiSlots][BTL_CELL_MAP];

namespace {

constexpr BTL_AI_CAND kNoPick{0, 0, kAiNoCell, kAiNoCell};
constexpr int32_t kUnitIds = 4096; // unit ids are 0..4095

// Where each unit stands while the unit tries its skills: nobody but the actor moves meanwhile.
int32_t unit_cells[kUnitIds];
void unit_cells_note() {
    std::fill(std::begin(unit_cells), std::end(unit_cells), -1);
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        const int32_t id = btl_unit::id(u);
        if (btl_unit::in_use(u) && id >= 0 && id < kUnitIds) unit_cells[id] = btl_unit::cell(u);
    }
}
int32_t cell_of(int32_t id, const uint8_t* actor) {
    if (id == btl_unit::id(actor)) return btl_unit::cell(actor);
    return id >= 0 && id < kUnitIds ? unit_cells[id] : -1;
}

void place(uint8_t* a, int32_t cell) {
    plat::wr_i32(a, CHR::OFF_CELL_X, cell % BTL_STRIP_COLS);
    plat::wr_i32(a, CHR::OFF_CELL_Y, cell / BTL_STRIP_COLS);
}

// Areas of the whole field score the same from anywhere: one stand cell is enough.
bool one_stand(const uint8_t* a, int32_t skill) {
    const int32_t cls = btl_shape_class(static_cast<BTL_AREA_SHAPE>(skl_area_kind(a, skill)));
    return cls == kShapeField1 || cls == kShapeField2 || cls == kShapeField3;
}

// Every aim of the skill from the stand cell: the candidates that reach the slot's running bests.
void score_stand(uint8_t* a, int32_t slot, int32_t skill, int32_t stand, uint32_t* best_sum, uint32_t* best_defeats) {
    place(a, stand);
    // Nobody else moves while the aims are tried from here: who stands where is looked up from one pass.
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    btl_range_cells_build_at(a, skill);
    // The area of each aim is laid in the same cell list: the range is kept aside first.
    static int32_t aims[BTL_CELL_MAP];
    const int32_t n = std::min(btl_target_cells.count, BTL_CELL_MAP);
    std::memcpy(aims, btl_target_cells.cells, sizeof(int32_t) * static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++) {
        const int32_t aim = aims[i];
        if (!btl_ai_area_targets(a, aim, skill)) continue;
        bool on_aim = false;
        uint32_t sum = 0, defeats = 0;
        for (int32_t t = 0; t < btl_target_list.count; t++) {
            const int32_t cell = cell_of(btl_target_list.ids[t], a);
            if (cell < 0 || cell >= BTL_CELL_MAP) continue;
            on_aim |= cell == aim;
            const int32_t v = btl_ai_cell_values[cell];
            if (v > 0) sum += static_cast<uint32_t>(v);
            if (v >= static_cast<int32_t>(kAiDefeatValue)) defeats++;
        }
        if (!on_aim) continue;
        btl_ai_aim_count[slot][aim]++;
        if (sum == 0) continue;
        btl_ai_aim_best[slot][aim] = std::max(btl_ai_aim_best[slot][aim], sum);
        if (sum >= *best_sum || defeats >= *best_defeats) {
            btl_ai_cand_add(sum, defeats, stand, aim);
            *best_sum = std::max(*best_sum, sum);
            *best_defeats = std::max(*best_defeats, defeats);
        }
    }
    btl_ai_cand_keep_best(*best_sum, *best_defeats);
}

// One slot tried: its class, its bests and its picks.
void try_slot(uint8_t* a, int32_t slot, int32_t skill, int32_t home, int32_t allowance) {
    BTL_AI_SLOT& s = btl_ai_slots[slot];
    // The trial runs from the unit's own cell: the slot before left it on the last cell it stood on.
    place(a, home);
    btl_ai_simulate_all(a);
    s.cls = btl_ai_outcome_class();
    btl_move_range_build(a);
    btl_target_cells_mark(a);
    btl_ai_cand_clear();
    uint32_t best_sum = 0, best_defeats = 0;
    const bool single = one_stand(a, skill);
    for (int32_t cell = 0; cell < BTL_CELL_MAP; cell++) {
        const int32_t d = btl_dist_blocked[cell];
        if (!btl_in_view(cell % BTL_STRIP_COLS, cell / BTL_STRIP_COLS)) continue;
        if (cell != home && (d < 1 || d > allowance)) continue;
        score_stand(a, slot, skill, cell, &best_sum, &best_defeats);
        if (single) break;
    }
    s.best_sum = best_sum;
    s.best_defeats = best_defeats;
    btl_ai_slot_pick(slot, best_sum, best_defeats, home);
}

// One of the kept candidates that pass, drawn among those standing on the actor's cell when there are any.
template <typename Pass> BTL_AI_CAND draw(Pass pass, int32_t own) {
    int32_t on_own = 0, elsewhere = 0;
    for (int32_t i = 0; i < btl_ai_kept.count; i++)
        if (pass(btl_ai_kept.c[i])) (btl_ai_kept.c[i].stand == own ? on_own : elsewhere)++;
    const bool at_home = on_own > 0;
    const int32_t n = at_home ? on_own : elsewhere;
    if (n == 0) return kNoPick;
    int32_t k = (rnd_get() & 0xFFFF) % n;
    for (int32_t i = 0; i < btl_ai_kept.count; i++) {
        const BTL_AI_CAND& c = btl_ai_kept.c[i];
        if (!pass(c) || (c.stand == own) != at_home) continue;
        if (k-- == 0) return c;
    }
    return kNoPick;
}

} // namespace

void btl_ai_reset() {
    for (BTL_AI_SLOT& s : btl_ai_slots) s = BTL_AI_SLOT{0, 0, 0, kNoPick, kNoPick};
    btl_ai_cand_clear();
}

void btl_ai_cand_clear() {
    btl_ai_work.count = 0;
    btl_ai_kept.count = 0;
}

void btl_ai_cand_add(uint32_t sum, uint32_t defeats, int32_t stand, int32_t aim) {
    if (btl_ai_work.count >= kAiCandMax) return;
    btl_ai_work.c[btl_ai_work.count++] = {sum, defeats, static_cast<uint16_t>(stand), static_cast<uint16_t>(aim)};
}

void btl_ai_cand_keep_best(uint32_t best_sum, uint32_t best_defeats) {
    for (int32_t i = 0; i < btl_ai_work.count; i++) {
        const BTL_AI_CAND& c = btl_ai_work.c[i];
        const bool keep = c.sum == best_sum || (best_defeats != 0 && c.defeats == best_defeats);
        if (keep && btl_ai_kept.count < kAiKeptMax) btl_ai_kept.c[btl_ai_kept.count++] = c;
    }
    btl_ai_work.count = 0;
}

void btl_ai_slot_pick(int32_t slot, uint32_t best_sum, uint32_t best_defeats, int32_t actor_cell) {
    BTL_AI_SLOT& s = btl_ai_slots[slot];
    s.pick_a = draw([best_sum](const BTL_AI_CAND& c) { return c.sum == best_sum; }, actor_cell);
    s.pick_b = kNoPick;
    if (best_defeats >= 1)
        s.pick_b = draw([best_defeats](const BTL_AI_CAND& c) { return c.defeats == best_defeats; }, actor_cell);
}

int32_t btl_ai_area_targets(const uint8_t* actor, int32_t aim, int32_t skill) {
    return btl_area_units(actor, skill, aim, &btl_target_list) > 0 ? 1 : 0;
}

int32_t btl_ai_choose_action() {
    uint8_t* a = chr_get(btl_actor);
    if (!a) return 0;
    BtlAuraFreeze auras; // nobody appears or falls while the unit tries its skills
    const int32_t home = btl_unit::cell(a);
    btl_move_range_build(a);
    btl_target_cells_mark(a);
    std::memset(btl_ai_aim_count, 0, sizeof btl_ai_aim_count);
    std::memset(btl_ai_aim_best, 0, sizeof btl_ai_aim_best);
    a[CHR::OFF_CHOICE_MARK] = 0;
    const int32_t allowance = btl_move_allowance(a);
    btl_ai_reset();
    unit_cells_note();
    const uint32_t set = plat::rd_u32(a, CHR::OFF_SKILLSET_CUR) % CHR::SKILLSET_COUNT;
    int32_t skills[kAiSlots];
    for (int32_t slot = 0; slot < kAiSlots; slot++) {
        skills[slot] = plat::rd_i32(a, CHR::skillset_entry(set, static_cast<uint32_t>(slot)));
        plat::wr_i32(a, CHR::OFF_SKILL_OVERRIDE, skills[slot]);
        if (chr_skill_usable(a, skills[slot]) && btl_skill_usable(a, skills[slot]))
            try_slot(a, slot, skills[slot], home, allowance);
        plat::wr_i32(a, CHR::OFF_SKILL_OVERRIDE, 0);
    }
    place(a, home);

    const BTL_AI_CHOICE choice = btl_ai_decide(a);
    if (!choice.pick) return 0;
    const BTL_AI_CAND pick = *choice.pick;
    plat::wr_i32(a, CHR::OFF_SEL_ENTRY, choice.slot);
    plat::wr_i32(a, CHR::OFF_SEL_SKILL, skills[choice.slot]);
    btl_move_range_build(a);
    btl_target_cells_mark(a);
    btl_panel_show_unit(btl_actor);
    btl_act_aim = pick.aim;
    a[CHR::OFF_CHOICE_MARK] = 1;
    const int32_t target = btl_cell_unit_any(pick.aim);
    if (pick.stand == home && btl_targets_from_cell(a, pick.aim)) {
        btl_act_goto_execute(target, pick.aim);
        return 1;
    }
    btl_overlay_reset();
    btl_act_target = target;
    btl_act_goto_walk(pick.stand);
    btl_act_auto = kAutoAimFixed;
    return 1;
}
