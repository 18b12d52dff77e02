/*
 * Gives the amounts that drain auras and an armed encounter take from the party, and refreshes
 * battle values at the start of a battle. The drains are only returned, not deducted. They are
 * read afresh from the world record and the aura counts on each call; without that record the
 * levels count as 0.
 */
#include "battle/rules/btl_drains.hpp"

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "shell/common/numbers.hpp"

namespace {

uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}
int64_t world_i64(uint32_t off) {
    return sys_para ? plat::rd_i64(sys_para, off) : 0;
}
bool on_mission() {
    return world_u32(SP::OFF_MISSION_FLAG) != 0;
}
bool encounter_armed() {
    return world_u32(SP::OFF_ENCOUNTER_PHASE) != 0;
}
// The encounter's kind word: 1 when it was armed by holding position.
bool encounter_kind_one() {
    return world_u32(SP::OFF_ENCOUNTER_ARMING) == 1;
}
// A living party member of action class 17 halves every drain.
int64_t halved_by_class17(int64_t v) {
    return btl_party_class17_count() > 0 ? v / 2 : v;
}

} // namespace

// Aura count times level. Two auras at adventure level 30 take 60; an armed encounter counts as
// one or two more auras, giving 90 or 120. On a mission the stage level is used and the encounter
// ignored.
int64_t btl_aura_hp_drain() {
    const int32_t n = btl_aura_689_count();
    int64_t v;
    if (on_mission())
        v = mul_clamp64(n, world_i64(SP::OFF_STAGE_LEVEL));
    else if (!encounter_armed())
        v = mul_clamp64(n, world_i64(SP::OFF_ADVENTURE_LEVEL));
    else
        v = mul_clamp64(n + (encounter_kind_one() ? 1 : 2), world_i64(SP::OFF_ADVENTURE_LEVEL));
    return halved_by_class17(v);
}

int64_t btl_aura_mp_drain() {
    return halved_by_class17(static_cast<int64_t>(btl_aura_690_count()) * 10);
}

int32_t btl_encounter_mp_drain_pct() {
    // Unlike the two amounts above, this percentage is not halved by class 17.
    if (!diff_is_hard_any() || on_mission() || !encounter_armed()) return 0;
    return encounter_kind_one() ? 5 : 10;
}

void btl_start_recompute() {
    if (!sys_para) return;
    // Values change, nobody appears or falls: every unit's recompute asks the aura counts of one scan.
    BtlAuraFreeze auras;
    uint32_t n = plat::rd_u32(sys_para, SP::OFF_DEPLOY_COUNT);
    // A stored count above the list's size would read past the deploy list.
    if (n > SP::DEPLOY_MAX) n = SP::DEPLOY_MAX;
    for (uint32_t i = 0; i < n; i++)
        btl_stats_recompute(chr_get_by_id(plat::rd_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * i)));
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (btl_unit::in_use(u) && btl_unit::side(u) == BTL_SIDE_ENEMY && chr_at_place(u)) btl_stats_recompute(u);
    }
}
