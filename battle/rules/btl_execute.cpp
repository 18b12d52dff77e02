/*
 * Turns an action into resolved strikes in the current log. The aim becomes cells, the cells
 * become a list of unit ids, and each id is resolved against the actor as often as passes and
 * repeats demand; a few skills then add a result for the actor itself. Trial modes take the same
 * path but replace the cells and skip the random targets. Costs are written on the actor for later
 * use, not taken here.
 */
#include "battle/rules/btl_execute.hpp"

#include <algorithm>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_costs.hpp"
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_reach.hpp"
#include "battle/rules/btl_result_status.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_sets.hpp"
#include "data/skill.hpp"
#include "data/units/chr_records.hpp"

namespace {

constexpr int32_t kPlainAttack = 1;
constexpr int32_t kSkillCall = 401, kSkillChargeUp = 428, kSkillExpose = 478;
// Equipment counters that add passes.
constexpr uint32_t kDoubleSpell = 32, kExtraAttack = 33;
// In the every-cell simulation each cell of the eight rows of the strip is resolved.
constexpr int32_t kAllCells = 176;

bool holds(const uint8_t* unit, int32_t status) {
    return btl_status_count(unit, status) > 0;
}

struct Targets {
    int32_t n = 0;
    int32_t ids[BTL_CELL_MAP];
    void add(int32_t id) {
        // Ids of 0 or below mean an empty cell. Anything beyond the array's size is dropped.
        if (id > 0 && n < BTL_CELL_MAP) ids[n++] = id;
    }
};

// The units of the side on the listed cells, in cell order; a unit on two cells is listed twice.
void collect(Targets& t, const uint8_t* actor, int32_t side, bool flipped) {
    BtlCellScanFreeze still;
    for (int32_t i = 0; i < btl_target_cells.count; i++) {
        const int32_t cell = btl_target_cells.cells[i];
        switch (side) {
        case kShapeSideFoes:
            // A flipped actor swaps foes and allies, both seen from its own position. Shapes that
            // take either side are not affected by the flip.
            t.add(flipped ? btl_cell_ally_of(actor, cell) : btl_cell_foe_of(actor, cell));
            break;
        case kShapeSideOwn:
            t.add(flipped ? btl_cell_foe_of(actor, cell) : btl_cell_ally_of(actor, cell));
            break;
        case kShapeSideEither:
            t.add(btl_cell_any_of(actor, cell));
            break;
        default:
            break;
        }
    }
}

int32_t passes_of(const uint8_t* actor, int32_t skill) {
    int32_t passes = 1;
    if (skl_is_spell(skill)) {
        // The status sets two passes and the equipment adds one, so both together give three. The
        // extra-attack counter below can add another, also to a spell that matches the weapon.
        if (holds(actor, kStatusDoubleSpell)) passes = 2;
        if (btl_unit::equip_counter(actor, kDoubleSpell) != 0) passes++;
    }
    if (btl_unit::equip_counter(actor, kExtraAttack) != 0 &&
        (btl_base_action(skill) == kPlainAttack || skl_weapon_match(actor, skill) == 2))
        passes++;
    return passes;
}

} // namespace

void btl_skill_execute(uint8_t* actor, int32_t skill, int32_t aim_cell, int32_t real) {
    if (!actor) return;
    BTL_LOG& log = *btl_log_cur;
    const int32_t actor_id = btl_unit::id(actor);
    // Nobody moves, falls or appears until the commit: every strike asks the cells and aura counts of one scan.
    BtlCellScanFreeze still;
    BtlAuraFreeze auras;

    bool flipped = false;
    if (holds(actor, kStatusConfused)) {
        // The coin is tossed in trial runs too and then discarded, so a trial of a confused actor
        // still advances the random generator.
        flipped = (rnd_get() & 1) != 0;
        // Trial runs, counter-attacks and second counters keep to their sides.
        if (log.mode != BTL_MODE_REAL || log.sub_mode == BTL_SUB_COUNTERS || log.sub_mode == BTL_SUB_SECOND_COUNTERS)
            flipped = false;
    }

    btl_area_cells_build(actor, skill, aim_cell, real);
    // The area just built is thrown away here: a trial looks at the aimed cell alone, or at every
    // cell in turn.
    if (log.mode == BTL_MODE_SIM) {
        btl_target_cells.count = 1;
        btl_target_cells.cells[0] = aim_cell;
    } else if (log.mode == BTL_MODE_SIM_ALL) {
        btl_target_cells.count = kAllCells;
        for (int32_t c = 0; c < kAllCells; c++) btl_target_cells.cells[c] = c;
    }
    const int32_t side = btl_skill_target_side(actor, skill);

    // Written before the targets are known, so the costs stand on the actor even when nobody is
    // reached and the function returns early.
    plat::wr_i64(actor, CHR::OFF_COST_HP, btl_skill_hp_cost(actor, skill));
    plat::wr_i64(actor, CHR::OFF_COST_MP, btl_skill_mp_cost(actor, skill));
    plat::wr_i32(actor, CHR::OFF_COST_COURAGE, btl_skill_courage_cost(actor, skill));
    // Cleared before the first strike, since strikes may set the sleep and confusion marks again
    // on whomever they hit, the actor included.
    for (btl_unit::ActFlag f : {btl_unit::kChargeUsed, btl_unit::kSleepBroken, btl_unit::kConfusionBroken})
        btl_unit::set_act_flag(actor, f, false);
    if (log.mode == BTL_MODE_REAL && log.sub_mode == BTL_SUB_OWN) btl_auto_skill_mark(actor, skill);

    Targets targets;
    collect(targets, actor, side, flipped);
    if (flipped && targets.n == 0) {
        // A confused actor with nobody on the other side strikes its own side around itself.
        btl_area_cells_build(actor, skill, btl_cell(btl_unit::col(actor), btl_unit::row(actor)), real);
        collect(targets, actor, kShapeSideOwn, false);
    }
    if (targets.n == 0) return;
    // Counts list entries, so a unit on two cells counts twice. Skills 475 and 476 divide their
    // power by it, which is why it is set before any strike.
    btl_target_total = targets.n;

    const int32_t passes = passes_of(actor, skill);
    // Rolled once for the whole action. With 2 passes, 3 targets and 2 repeats, 12 strikes are
    // resolved.
    const int32_t repeats = skl_multi_hit_random(skill);
    int32_t last = targets.ids[0];
    auto strike = [&](int32_t target) {
        for (int32_t k = 0; k < repeats; k++) btl_log_resolve_pair(actor_id, target, skill);
        last = target;
    };
    if (skl_multi_hit_flag(skill) && log.mode == BTL_MODE_REAL) {
        // Each pick is drawn anew from the whole list, so one unit may be hit several times and
        // another not at all. A count of 4 becomes 8 with the boost mark, and 16 with two passes.
        int32_t n = skl_multi_hit_count(skill);
        if (btl_unit::boost_mark(actor)) n *= 2;
        for (int32_t p = 0; p < passes; p++)
            for (int32_t i = 0; i < n; i++) strike(targets.ids[btl_draw_index(targets.n)]);
    } else {
        for (int32_t p = 0; p < passes; p++)
            for (int32_t i = 0; i < targets.n; i++) strike(targets.ids[i]);
    }
    // Receives the target struck last, which for random picks need not be the last one in the
    // list.
    btl_exec_after(&log, actor_id, last, skill);
}

int32_t btl_find_protector(const uint8_t* target) {
    if (!target) return -1;
    const int32_t x = btl_unit::col(target), y = btl_unit::row(target);
    struct Step {
        int32_t dx, dy;
    };
    constexpr Step kNeighbours[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int32_t found[4], n = 0;
    for (const Step& s : kNeighbours) {
        // Checked first, so that no cell number is formed from a position outside the view.
        if (!btl_in_view(x + s.dx, y + s.dy)) continue;
        const int32_t id = btl_cell_ally_of(target, btl_cell(x + s.dx, y + s.dy));
        if (id >= 0 && holds(chr_get_by_id(id), kStatusProtector)) found[n++] = id;
    }
    // The empty case must be caught before the draw, which needs a count above 0. Several
    // protectors have equal chances.
    return n == 0 ? -1 : found[btl_draw_index(n)];
}

void btl_exec_after(BTL_LOG* log, int32_t actor, int32_t last_target, int32_t skill) {
    const int32_t b = btl_base_action(skill);
    if (b != kSkillCall && b != kSkillChargeUp && b != kSkillExpose) return;
    // The extra result is filed under the entry of the last target, although the actor is the one
    // it affects. Without such an entry to hold it nothing happens.
    BTL_RESULT* r = btl_log_result_add(btl_log_find_entry(log, actor, last_target));
    if (!r) return;
    r->target = r->aimed = actor;
    switch (b) {
    case kSkillCall:
        // The actor borrows the skills of the unit it called on, unless that one has called already.
        if (btl_unit::call_done(chr_get_by_id(last_target))) break;
        // The aim now names the unit called on, while the target stays the actor, who receives the
        // status.
        r->aimed = last_target;
        r->kind = BTL_RESULT_STATUS;
        btl_result_add_status(r, skill, kStatusBorrow, 1, 0);
        r->effect_chance = 100;
        break;
    case kSkillChargeUp: {
        const uint8_t* held = btl_status_find(chr_get_by_id(actor), kStatusTension);
        // -1 stands for no tension held, since level 0 is a real level. The first use gives level
        // 0 for certain, level 0 rises to 1 at 100, 1 to 2 at 50 and 2 to 3 at 33. At level 3 the
        // chance is 25 and the level stays 3.
        const int32_t level = held ? held[STATUS::OFF_LEVEL] : -1;
        constexpr int32_t kChanceByLevel[4] = {100, 50, 33, 25};
        r->kind = BTL_RESULT_STATUS;
        btl_result_add_status(r, skill, kStatusTension, kStatusPermanentTurns, level < 0 ? 0 : std::min(level + 1, 3));
        r->effect_chance = level < 0 ? 100 : kChanceByLevel[std::min(level, 3)];
        r->message_counts[BTL_MSG_BUFF]++;
        break;
    }
    case kSkillExpose:
        r->kind = BTL_RESULT_STATUS;
        // The actor takes this on itself, and while it holds, the base of physical strikes against
        // it is doubled.
        btl_result_add_status(r, skill, kStatusExposed, 1, 0);
        r->message_counts[BTL_MSG_BUFF]++;
        break;
    default:
        break;
    }
}

void btl_auto_skill_mark(uint8_t* unit, int32_t skill) {
    if (!unit || !btl_unit::stage_unit(unit)) return;
    // Marks every entry holding the skill, duplicates included. Marks of other skills stay as they
    // are.
    for (uint32_t e = 0; e < CHR::SKILLSET_SLOTS; e++)
        if (plat::rd_i32(unit, chr_skillset_entry_off(unit, e)) == skill) unit[CHR::OFF_AUTO_MARKS + e] = 1;
}
