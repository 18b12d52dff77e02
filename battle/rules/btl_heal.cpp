/*
 * Turns one healing, reviving or curing action into amounts, chances and status changes on the
 * result it is given, leaving the target's HP and MP alone. The main function derives the shared
 * factors first, picks one row by base action id, then corrects the revival chance and settles the
 * charge. Rows write through a small helper that holds both units and the result. The order of its
 * calls matters, because the last one to set the result's kind wins.
 */
#include "battle/rules/btl_heal.hpp"

#include <algorithm>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_charge.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_pct.hpp"
#include "battle/rules/btl_resist.hpp"
#include "battle/rules/btl_result_status.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_para_layout.hpp"
#include "data/skill.hpp"
#include "data/units/chr_recalc.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int32_t kDisplayRecovery = 57;
constexpr int32_t kAllPoisons[] = {kStatusPoison, kStatusDeadlyPoison};

template <size_t N> bool one_of(const int32_t (&ids)[N], int32_t id) {
    return std::find(ids, ids + N, id) != ids + N;
}

// Actions whose recovery scales with the actor's magic.
constexpr int32_t kMagicHeals[] = {84, 85, 86, 88, 341, 640, 641, 642, 645, 753};
constexpr int32_t kFullHeals[] = {87, 89, 665};
constexpr int32_t kFixedHeals[] = {660, 661, 662, 663, 664, 712, 713, 714, 715, 716, 717, 718, 719};
constexpr int32_t kFixedMpHeals[] = {667, 668, 669, 690, 691};
// Revivals whose chance needs a fallen unit that may be revived.
constexpr int32_t kRevivalsOfTheFallen[] = {90, 91, 92, 93, 95, 474, 666};

// Statuses are counted, so one instance is enough to hold it.
bool holds(const uint8_t* unit, int32_t status) {
    return btl_status_count(unit, status) > 0;
}

// One healing action on one target. Every amount it writes is 1 on a target of side 12 or 13.
struct Heal {
    uint8_t* actor;
    uint8_t* target;
    BTL_LOG* log;
    BTL_LOG_ENTRY* entry;
    BTL_RESULT* r;
    bool token;     // side 12 or 13
    bool spends;    // the row used the charge factor
    int64_t S, S2;  // the factor with its spread, and with the special move's half again
    int64_t status; // the action's own status

    // Only amounts pass through here; on a token target the revival chance and the cures stay as
    // they are.
    int64_t amount(int64_t v) const { return token ? 1 : v; }
    void hp(int64_t least, int64_t greatest, int64_t crit) {
        r->kind = BTL_RESULT_HP_HEAL;
        r->hp_heal_min = amount(least);
        r->hp_heal_max = amount(greatest);
        r->hp_heal_crit = amount(crit);
    }
    // m, m x 90 %, 2 m: the pattern of the scaling recoveries.
    void hp_scaled(int64_t m) { hp(m, btl_sat_pct(m, 90), btl_sat_pct(m, 200)); }
    // All three amounts are the target's full HP value, so neither the roll nor a critical changes
    // the recovery.
    void hp_full() {
        const int64_t max = btl_unit::battle_value(target, kStatHp);
        hp(max, max, max);
    }
    void mp(int64_t least, int64_t greatest, int64_t crit) {
        r->kind = BTL_RESULT_MP_HEAL;
        r->mp_heal_min = amount(least);
        r->mp_heal_max = amount(greatest);
        r->mp_heal_crit = amount(crit);
        // Marks the whole log as MP recovery; the HP and revival helpers leave the outcome as they
        // found it.
        log->outcome = 2;
    }
    void revive(int64_t v, int32_t chance) {
        // Replaces the kind but keeps any HP amounts already written, which action 435 relies on
        // when it calls hp first.
        r->kind = BTL_RESULT_REVIVAL;
        r->revive_amount = amount(v);
        r->revive_chance = chance;
    }
    void count(uint32_t counter) { r->message_counts[counter]++; }
    // Takes 35 and 36 away when either is held, with one cure counted.
    void cure_poisons() {
        if (!holds(target, kAllPoisons[0]) && !holds(target, kAllPoisons[1])) return;
        for (int32_t id : kAllPoisons) btl_result_add_removal(r, id);
        count(BTL_MSG_CURED);
    }
    // Leaves the kind alone, so a cure can ride along with a recovery; cure_when below sets the
    // kind and suits pure cures.
    void cure_if_held(int32_t id) {
        if (!holds(target, id)) return;
        btl_result_add_removal(r, id);
        count(BTL_MSG_CURED);
    }
    // A cure that works only on a target holding one of the statuses: the action's own status (and the poisons,
    // when asked) come away, else it had no effect.
    void cure_when(bool held, bool poisons) {
        if (!held) {
            r->kind = BTL_RESULT_NONE;
            count(BTL_MSG_NO_EFFECT);
            return;
        }
        r->kind = BTL_RESULT_STATUS;
        btl_result_add_removal(r, static_cast<int32_t>(status));
        if (poisons)
            for (int32_t id : kAllPoisons) btl_result_add_removal(r, id);
        count(BTL_MSG_CURED);
    }
    // The doubling status is looked up on the healer, not on the unit being healed.
    int64_t doubled(int64_t m) const { return holds(actor, kStatusDoubleHeal) ? btl_sat_pct(m, 200) : m; }
    // A fallen unit that may be revived lies in the acted state.
    bool may_revive() const { return !btl_unit::no_revival(target) && btl_unit::state(target) == CHR::STATE_ACTED; }
};

} // namespace

void btl_resolve_heal(uint8_t* actor, uint8_t* target, int32_t action, BTL_LOG* log, BTL_LOG_ENTRY* entry,
                      BTL_RESULT* result) {
    if (!log || !entry || !result) return;
    const int32_t b = btl_base_action(action);
    const bool special = btl_is_special_move(action);
    const int64_t A = skl_power_add(action), P = skl_power_pct(action);
    // An action without a level power counts as 1, so the rows that multiply by level do not fall
    // to zero.
    const int64_t L = skl_level_power(action) != 0 ? skl_level_power(action) : 1;
    const int64_t vmin = skl_value_min(action), vmax = skl_value_max(action);
    const int64_t s = skl_spread(action);
    // The spread runs from -s to s - 1: with s = 10 the remainder is 0 to 19 and r is -10 to 9.
    // The zero test also keeps the remainder from dividing by zero.
    const int64_t r = s == 0 ? 0 : static_cast<int64_t>(rnd_get() & 0xffff) % (2 * s) - s;
    const int64_t c = skl_uses_user_rate(action) ? btl_charge_factor(actor) : 100;

    // Filled by position, so the arguments must follow the order of Heal's fields. The token flag
    // and both factors are placeholders until the lines below set them.
    Heal h{actor, target, log, entry, result, false, false, 0, 0, skl_power_kind(action)};
    const uint32_t side = btl_unit::side(target);
    h.token = side == BTL_SIDE_ACTING || side == BTL_SIDE_SKIPPED;
    // A percentage: charge 150 with r = -10 gives 150 x 90 / 100 = 135, and a special move raises
    // that to 202, the fraction being dropped.
    h.S = c * (100 + r) / 100;
    h.S2 = special ? h.S * 150 / 100 : h.S;
    int64_t R = btl_unit::battle_value(actor, kStatHeal);
    // A power of 0 means that the action sets no percentage, not that it heals nothing.
    if (P != 0) R = btl_sat_pct(R, P);
    const int64_t level = btl_unit::level(actor);
    const int64_t max_hp = btl_unit::battle_value(target, kStatHp);

    if (one_of(kMagicHeals, b) || b == 436) {
        // The flat part is added before the factor, so spread and charge scale it too: R 200, A
        // 100 and a factor of 150 give 450, or 900 with the doubling status.
        h.hp_scaled(h.doubled(btl_sat_pct(btl_sat_add(R, A), h.S2)));
        entry->display_code = kDisplayRecovery;
        if (b == 436) btl_result_add_inflicted(result, action, kStatusCureGroup, 1, 0);
        h.spends = true;
    } else if (b == 435) {
        // Based on the target's full HP, not on the healer: 1,000 at a factor of 100 gives 450 to
        // 550, and 2,000 on a critical.
        const int64_t m = h.doubled(btl_sat_pct(max_hp, h.S2));
        h.hp(btl_sat_pct(m, 45), btl_sat_pct(m, 55), btl_sat_pct(m, 200));
        // A target at 0 HP or below is revived instead, with the least amount and a chance of 100.
        // This has to follow hp, which would otherwise set the kind back.
        if (btl_unit::hp(target) <= 0) h.revive(btl_sat_pct(m, 45), 100);
        h.spends = true;
    } else if (b == 473 || b == 521) {
        // The product is taken in 128 bits, so it cannot overflow before btl_sat brings it back to
        // 64.
        int64_t m = btl_sat(static_cast<__int128>(level) * L);
        if (P != 0) m = btl_sat_pct(m, P);
        h.hp_scaled(btl_sat_pct(btl_sat_add(m, A), h.S2));
        h.spends = true;
    } else if (b == 685) {
        h.hp_scaled(btl_sat_pct(btl_sat(static_cast<__int128>(level) * L), h.S2));
        h.spends = true;
    } else if (one_of(kFullHeals, b)) {
        h.hp_full();
    } else if (b == 678 || b == 679) {
        // The recovery comes first and sets the kind; the cures that follow only add removals, so
        // a target without these statuses is still healed.
        h.hp_full();
        h.cure_poisons();
        if (b == 678) {
            h.cure_if_held(kStatusParalysed);
        } else {
            for (int32_t id : {kStatusParalysed, kStatusSleep, kStatusConfused, kStatusBlind}) h.cure_if_held(id);
        }
    } else if (one_of(kFixedHeals, b) || (b >= 674 && b <= 677)) {
        // The amounts come straight from the action's data. Neither spread nor charge enters, so
        // this row does not spend the charge.
        h.hp(vmin, vmax, btl_sat_pct(vmax, 200));
        if (b == 674 || b == 675) h.cure_poisons();
        if (b == 676 || b == 677) h.cure_if_held(kStatusParalysed);
    } else if (one_of(kFixedMpHeals, b)) {
        h.mp(vmin, vmax, btl_sat_pct(vmax, 200));
    } else if (b == 670) {
        const int64_t max = btl_unit::battle_value(target, kStatMp);
        h.mp(max, max, max);
    } else if (b == 90) {
        h.revive(1, 25);
    } else if (b == 91) {
        h.revive(btl_sat_pct(max_hp, 50), 50);
    } else if (b == 92 || b == 93 || b == 666) {
        h.revive(max_hp, 100);
    } else if (b == 95 || b == 474) {
        h.revive(max_hp, 50);
    } else if (b == 94) {
        // Action 94 is not among the revivals checked below, so this test is its only bar: it does
        // not ask for the acted state.
        h.revive(max_hp, btl_unit::no_revival(target) ? 0 : 100);
        btl_result_add_inflicted(result, action, kStatusDefenceUp, 2, 1);
    } else if (b == 96 || b == 671) {
        h.cure_when(holds(target, kAllPoisons[0]) || holds(target, kAllPoisons[1]), true);
    } else if (b == 97 || b == 673) {
        h.cure_when(holds(target, kStatusParalysed), false);
    } else if (b == 98 || b == 682) {
        h.cure_when(holds(target, kStatusSleep), false);
    } else if (b == 99 || b == 100) {
        // The status to look for comes from the action's own data, which lets one row serve both
        // actions.
        h.cure_when(holds(target, static_cast<int32_t>(h.status)), false);
        h.spends = true;
    } else if (b == 465 || b == 672) {
        h.cure_when(holds(target, kStatusConfused), false);
    } else {
        result->kind = BTL_RESULT_HP_HEAL;
        result->hp_heal_min = h.amount(h.S);
        if (target) result->target = btl_unit::id(target);
        entry->display_code = kDisplayRecovery;
        h.spends = true;
    }
    // Overrides the chance its row wrote. It comes before the special move's increase, so a
    // refused revival stays at 0.
    if (one_of(kRevivalsOfTheFallen, b) && !h.may_revive()) result->revive_chance = 0;

    // Chances of 25 and 50 become 37 and 75; 100 becomes 150 before btl_chance receives it.
    if (special) result->revive_chance = btl_chance(static_cast<int64_t>(result->revive_chance) * 150 / 100);
    // Only the rows that scaled with the charge spend the tension.
    if (c > 100 && h.spends) {
        result->consume_charge = 1;
        btl_unit::set_act_flag(actor, btl_unit::kChargeUsed, true);
    }
}

void btl_resolve_rand_amount(uint8_t* actor, uint8_t* target, int32_t action, BTL_LOG*, BTL_LOG_ENTRY*,
                             BTL_RESULT* result) {
    if (!result) return;
    result->effect_chance = 100;
    result->kind = BTL_RESULT_STATUS;
    const int32_t b = btl_base_action(action);
    // Other actions keep the plain status result with its chance of 100, set above.
    if (b < 80 || b > 82) return;
    result->effect_chance = btl_chance(btl_state_chance(actor, target, b, kStatusKill));
    btl_result_add_inflicted(result, action, kStatusKill, skl_state_base(action), skl_value_c(action));
    result->kind = BTL_RESULT_INFLICTED;
    // Counted before the chance is rolled, so the counter tells what the result carries, not that
    // it landed.
    result->message_counts[BTL_MSG_INFLICTED]++;
}
