#include "battle/rules/ai/btl_ai_simulate.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_execute.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

int32_t btl_ai_cell_values[BTL_CELL_MAP];

namespace {

// Outcome measures of the log.
constexpr uint32_t kHarm = 0, kHpRecovery = 1, kMpRecovery = 2;
constexpr int64_t kBest = 10000, kAlmost = 9900;
constexpr int64_t kLargeMax = 10000000000LL; // from here the value is taken in per cent first
constexpr int32_t kSkillSweep = 413;         // strikes at random cells: spares the actor's own kind of unit

// The run's outcome lists as they rank: the first that holds a unit is valued and names the kind of outcome. The
// inflicted states come last: nothing values them, so a run that had them and any other outcome is valued and
// ranked by that other one.
constexpr int32_t kOutcomes = 7, kDamaged = 0, kHealed = 1, kInflicted = 6;
std::array<const BTL_TALLY_LIST*, kOutcomes> outcome_lists() {
    const BTL_SIM_TALLY& t = btl_sim_tally;
    return {&t.damaged, &t.healed, &t.revived, &t.status_other, &t.status_own, &t.stolen, &t.inflicted};
}

int64_t sim(const uint8_t* u, uint32_t base, uint32_t which) {
    return plat::rd_i64(u, base + 8 * which);
}
constexpr uint32_t kLeast = 0, kGreatest = 1, kCritical = 2;

// The target reads as untouched until the run reaches it: a run that misses it leaves nothing of an earlier one.
void fresh(uint8_t* u) {
    for (uint32_t k = 0; k < 3; k++) {
        plat::wr_i64(u, CHR::OFF_SIM_HP + 8 * k, btl_unit::hp(u));
        plat::wr_i64(u, CHR::OFF_SIM_MP + 8 * k, btl_unit::mp(u));
    }
    u[CHR::OFF_SIM_MARK] = 0;
    plat::wr_i32(u, CHR::OFF_SIM_CHANCE, 100);
}

// The actor's active skill executed at the cell and committed on the simulation log; the current log is put back.
void trial_run(uint8_t* actor, int32_t aim, bool every_cell) {
    BTL_LOG* const kept = btl_log_cur;
    btl_exec_sub = BTL_SUB_OWN;
    btl_exec_unit = btl_unit::id(actor);
    if (every_cell)
        btl_log_begin_sim_all();
    else
        btl_log_begin_sim();
    btl_skill_execute(actor, chr_active_skill(actor), aim, 0);
    btl_log_commit();
    btl_log_cur = kept;
}

struct Pool {
    uint32_t now, simulated, max;
};
Pool pool_of(uint32_t outcome) {
    return outcome == kMpRecovery ? Pool{CHR::OFF_MP, CHR::OFF_SIM_MP, kStatMp}
                                  : Pool{CHR::OFF_HP, CHR::OFF_SIM_HP, kStatHp};
}

// v of the maximum in per cent; a unit without a maximum counts as 0.
int32_t percent_of(int64_t v, int64_t max) {
    if (max <= 0) return 0;
    return static_cast<int32_t>(std::clamp<__int128>(static_cast<__int128>(v) * 100 / max, INT32_MIN, INT32_MAX));
}

// An amount d as a share of the maximum on the scale of 10000, capped; any amount is worth at least 1.
int64_t share_of(int64_t d, int64_t max) {
    if (d <= 0) return 0;
    __int128 v = max <= 0           ? kBest
                 : max >= kLargeMax ? static_cast<__int128>(d) * 100 / max * 100
                                    : static_cast<__int128>(d) * kBest / max;
    return std::max<int64_t>(static_cast<int64_t>(std::min<__int128>(v, kBest)), 1);
}

int64_t damage_value(const uint8_t* u) {
    if (sim(u, CHR::OFF_SIM_HP, kLeast) <= 0) return kBest;
    if (sim(u, CHR::OFF_SIM_HP, kGreatest) <= 0) return kAlmost;
    const int64_t hp = btl_unit::hp(u), max = btl_unit::battle_value(u, kStatHp);
    const int64_t d = hp - sim(u, CHR::OFF_SIM_HP, kLeast);
    if (d > 0) return share_of(d, max);
    // Nothing sure: what a critical would do.
    if (sim(u, CHR::OFF_SIM_HP, kCritical) <= 0) return kBest;
    return share_of(hp - sim(u, CHR::OFF_SIM_HP, kCritical), max);
}

// -1 for a unit already at full HP.
int64_t heal_value(const uint8_t* u) {
    const int64_t hp = btl_unit::hp(u), max = btl_unit::battle_value(u, kStatHp);
    if (hp >= max) return -1;
    const int64_t least = sim(u, CHR::OFF_SIM_HP, kLeast);
    if (least >= max) return kBest;
    const int64_t v = static_cast<int64_t>(static_cast<__int128>(least - hp) * kBest / max);
    return std::min(v, kBest);
}

int64_t chance_value(const uint8_t* u) {
    return static_cast<int64_t>(plat::rd_i32(u, CHR::OFF_SIM_CHANCE)) * 100;
}

} // namespace

int32_t btl_ai_simulate(uint8_t* actor, uint8_t* target) {
    if (!actor || !target) return 0;
    fresh(target);
    trial_run(actor, btl_unit::cell(target), false);
    if (target[CHR::OFF_SIM_MARK] != 0) {
        const int32_t chance = plat::rd_i32(target, CHR::OFF_SIM_CHANCE);
        return chance >= 100 ? 2 : chance >= 1 ? 1 : 0;
    }
    const uint32_t outcome = btl_log_sim.outcome;
    const Pool p = pool_of(outcome);
    if (outcome == kHarm) {
        if (sim(target, p.simulated, kLeast) <= 0) return 2;
        return sim(target, p.simulated, kGreatest) <= 0 ? 1 : 0;
    }
    if (outcome != kHpRecovery && outcome != kMpRecovery) return 0;
    const int64_t max = btl_unit::battle_value(target, p.max);
    if (plat::rd_i64(target, p.now) >= max) return 0;
    if (sim(target, p.simulated, kLeast) >= max) return 2;
    return sim(target, p.simulated, kGreatest) >= max ? 1 : 0;
}

int32_t btl_ai_simulate_cell(uint8_t* actor, uint8_t* target) {
    if (!actor || !target) return 0;
    fresh(target);
    trial_run(actor, btl_unit::cell(target), false);
    if (target[CHR::OFF_SIM_MARK] != 0) return 100 - plat::rd_i32(target, CHR::OFF_SIM_CHANCE);
    const uint32_t outcome = btl_log_sim.outcome;
    const Pool p = pool_of(outcome);
    const int64_t max = btl_unit::battle_value(target, p.max);
    const int64_t least = sim(target, p.simulated, kLeast);
    if (outcome == kHarm) {
        if (least <= 0) return 0;
        if (sim(target, p.simulated, kGreatest) <= 0) return 1;
        if (btl_unit::hp(target) - least < 2) return 200;
        return percent_of(least, max);
    }
    if (plat::rd_i64(target, p.now) >= max) return 2000;
    return percent_of(least, max);
}

int32_t btl_ai_rate_target(uint8_t* actor, uint8_t* target) {
    return btl_ai_simulate_cell(actor, target);
}

int32_t btl_ai_simulate_fwd(int32_t actor_id, int32_t target_id) {
    return btl_ai_simulate(chr_get_by_id(actor_id), chr_get_by_id(target_id));
}

int32_t btl_ai_simulate_all(uint8_t* actor) {
    std::fill(std::begin(btl_ai_cell_values), std::end(btl_ai_cell_values), -1);
    if (!actor) return 0;
    trial_run(actor, btl_unit::cell(actor), true);

    const int32_t cls = btl_ai_outcome_class();
    const BTL_TALLY_LIST* list = outcome_lists()[cls];
    if (cls == kInflicted || list->count == 0) return 0;
    int64_t (*value)(const uint8_t*) = cls == kDamaged ? damage_value : cls == kHealed ? heal_value : chance_value;

    const bool spare_own_kind = btl_base_action(chr_active_skill(actor)) == kSkillSweep;
    const int32_t n = std::min(list->count, BTL_TALLY_IDS);
    for (int32_t i = 0; i < n; i++) {
        const uint8_t* u = chr_get_by_id(list->ids[i]);
        if (!u) continue;
        if (spare_own_kind && cls == kDamaged && btl_unit::stage_unit(u) == btl_unit::stage_unit(actor)) continue;
        const int32_t cell = btl_unit::cell(u);
        const int64_t v = value(u);
        if (v < 0 || cell < 0 || cell >= BTL_CELL_MAP) continue;
        btl_ai_cell_values[cell] = static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
    }
    return 1;
}

int32_t btl_ai_outcome_class() {
    const std::array<const BTL_TALLY_LIST*, kOutcomes> lists = outcome_lists();
    for (int32_t i = 0; i < kOutcomes; i++)
        if (lists[i]->count > 0) return i;
    return 0;
}
