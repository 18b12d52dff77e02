/*
 * Prices an action in HP, MP and courage and decides whether a unit may use it now. The usability
 * check asks the same MP and courage functions that give the price, so a refusal and the shown
 * cost agree. Special moves are paid in courage and take no MP, while an HP price is never a
 * reason for refusal. Nothing is deducted here: the functions only read the unit, the skill data
 * and the world record.
 */
#include "battle/rules/btl_costs.hpp"

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_mastery.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/bag.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kActionAllMp = 78;
constexpr int32_t kActionGold = 513; // pays with gold
constexpr int64_t kActionGoldNeeded = 1000;
constexpr int32_t kWholeHpActions[] = {83, 474};
// The equipment counters that cut MP costs.
constexpr uint32_t kCounterMpHalving = 20, kCounterMpSaving = 21;

// Actions refused while their own state is active.
struct OwnState {
    int32_t action, status;
};
constexpr OwnState kOwnStates[] = {{133, 164}, {477, 167}, {481, 81},  {483, 78}, {489, 170},
                                   {517, 171}, {591, 172}, {631, 162}, {638, 165}};

bool holds(const uint8_t* unit, int32_t status) {
    return btl_status_count(unit, status) > 0;
}
int64_t world_u64(uint32_t off) {
    return sys_para ? plat::rd_i64(sys_para, off) : 0;
}

// Each level of a mastery takes a tenth off the per-mille factor.
int32_t tenth_off(int32_t f, int32_t levels) {
    // Rounded down at every level, so 750 with three levels goes 675, 607, 546.
    for (int32_t i = 0; i < levels && f > 0; i++) f = f * 9 / 10;
    return f;
}

} // namespace

int32_t btl_skill_courage_cost(const uint8_t* unit, int32_t action) {
    if (!unit || !btl_is_special_move(action) || btl_unit::side(unit) == BTL_SIDE_ENEMY) return 0;
    return skl_courage_cost(btl_base_action(action));
}

int64_t btl_skill_hp_cost(const uint8_t* unit, int32_t action) {
    if (!unit) return 0;
    const int32_t base = btl_base_action(action);
    // Tested before the side and special-move exits, so these actions cost the full maximum HP for
    // enemies too.
    for (int32_t whole : kWholeHpActions)
        if (base == whole) return btl_unit_max_hp(unit);
    if (btl_is_special_move(action) || btl_unit::side(unit) == BTL_SIDE_ENEMY) return 0;
    // Only an action whose weapon the unit does not wield costs HP.
    if (skl_weapon_match(unit, action) != 0) return 0;
    // The skill value counts tenths of maximum HP: value 3 with 500 HP costs 150. Multiplying
    // before dividing keeps small maxima from rounding to nothing.
    return mul_clamp64(skl_value_d(action), btl_unit_max_hp(unit)) / 10;
}

int64_t btl_skill_mp_cost(const uint8_t* unit, int32_t action) {
    if (btl_is_special_move(action)) return 0;
    if (action == kActionAllMp) return btl_unit::mp(unit);
    if (!unit) return skl_mp_cost(action);
    int32_t f = btl_unit::equip_counter(unit, kCounterMpSaving) != 0 ? 750 : 1000;
    if (btl_unit::equip_counter(unit, kCounterMpHalving) != 0) f = f * 50 / 100;
    f = tenth_off(f, btl_skill_family_mastery(unit, action));
    if (skl_weapon_match(unit, action) == 2) f = tenth_off(f, btl_skill_weapon_mastery(unit, action));
    if (chr_ability_count(unit, 961) > 0) f = f * 95 / 100;
    if (chr_ability_count(unit, 962) > 0) f = f * 90 / 100;
    if (chr_ability_count(unit, 963) > 0) f = 0;
    if (holds(unit, kStatusPlayback)) return 0;
    // Dividing the factor first drops its last digit: saving and halving gear give 375, which
    // counts as 37 percent, so a 40 MP skill costs 14.
    const int64_t cost = static_cast<int64_t>(f / 10) * skl_mp_cost(action) / 100;
    return chr_deployed_here(unit) && btl_aura_697_count() > 0 ? mul_clamp64(cost, 2) : cost;
}

bool btl_skill_usable(const uint8_t* unit, int32_t action) {
    if (!unit) return false;
    const int32_t base = btl_base_action(action);
    if (!btl_skill_permitted(unit, base)) return false;
    for (const OwnState& o : kOwnStates)
        if (base == o.action && holds(unit, o.status)) return false;
    // This action costs whatever MP is left, so the affordability test further down passes even at
    // zero; the empty case has to be refused here.
    if (base == kActionAllMp && btl_unit::mp(unit) <= 0) return false;
    if (base == kActionGold && world_u64(SP::OFF_GOLD) < kActionGoldNeeded) return false;
    if (skl_is_spell(action) && holds(unit, kStatusNoSpells)) return false;
    if (!btl_is_special_move(action)) {
        if (btl_skill_mp_cost(unit, action) > btl_unit::mp(unit)) return false;
        if (skl_needs_item(action) && bag_count_of(skl_item_of(action)) == 0) return false;
        return true;
    }
    if (btl_unit::side(unit) == BTL_SIDE_ENEMY) return true;
    // Courage is one pool in the world record, not a value of the unit. Without the record it
    // counts as 0, which leaves only moves that cost nothing.
    const int64_t courage = sys_para ? plat::rd_u32(sys_para, SP::OFF_COURAGE_POINTS) : 0;
    return btl_skill_courage_cost(unit, action) <= courage;
}

// The wide product keeps a large cost from overflowing before the division. The share is rounded
// down, so 1 HP of 300 gives 0.
int64_t btl_hp_cost_pct(int64_t cost, int64_t max_hp) {
    if (max_hp == 0) return 0;
    return clamp_i64(static_cast<__int128>(cost) * 100 / max_hp);
}
