// The damage of the striking effect classes. Every step saturates at the cap of the game's 64-bit amounts.
#include <algorithm>
#include <initializer_list>

#include "battle/rules/btl_buff_levels.hpp"
#include "battle/rules/btl_chances.hpp"
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_pct.hpp"
#include "battle/rules/btl_resist.hpp"
#include "battle/rules/btl_result_status.hpp"
#include "battle/rules/btl_states.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_strike.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_values.hpp"
#include "data/growth/battle_values.hpp"
#include "data/item.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"

namespace {

// Equipment counters the strikes read.
constexpr uint32_t kMinimumDamage = 18, kDrain = 24, kMpAbsorb = 25, kThorns = 28;
constexpr int32_t kFeatureDamageCut = 1079;
constexpr int32_t kAbilityTough = 952; // damage by level or MP hardly touches it
constexpr int32_t kAbilityMpGuard = 987;
constexpr int32_t kAbilityPierce = 955; // hits a tough target for a little all the same

bool holds(const uint8_t* unit, int32_t status) {
    return btl_status_count(unit, status) > 0;
}
bool has(const uint8_t* unit, int32_t ability) {
    return chr_ability_count(unit, ability) > 0;
}
bool worn(const uint8_t* unit, uint32_t counter) {
    return btl_unit::equip_counter(unit, counter) != 0;
}
int64_t bv(const uint8_t* unit, uint32_t index) {
    return btl_unit::battle_value(unit, index);
}
template <size_t N> bool one_of(const int32_t (&ids)[N], int32_t id) {
    return std::find(ids, ids + N, id) != ids + N;
}

// The three amounts of a strike, least, greatest and critical.
struct Amounts {
    int64_t least, greatest, crit;
    void each(int64_t (*f)(int64_t, int64_t), int64_t p) {
        least = f(least, p), greatest = f(greatest, p), crit = f(crit, p);
    }
    // Overwrites whatever was computed before, so the order of calls to this decides which rule
    // wins.
    void all(int64_t v) { least = greatest = crit = v; }
    void store(BTL_RESULT* r) const {
        r->hp_dmg_min = least;
        r->hp_dmg_max = greatest;
        r->hp_dmg_crit = crit;
    }
};
int64_t divided(int64_t v, int64_t d) {
    return v / d;
}
// The target's statuses that halve, cut to a tenth, and finally make every amount 1.
void target_cuts(Amounts& a, const BtlStrike& k) {
    // The cuts stack and round down: 1000 under both statuses becomes 500, then 50. They run after
    // the callers' floor of 1, so a small amount can drop to 0 here.
    a.each(btl_sat_pct, k.aura);
    if (holds(k.target, kStatusHalve)) a.each(divided, 2);
    if (holds(k.target, kStatusTenth)) a.each(divided, 10);
}

// The element class of the target's resistance: 0 doubles, 2 halves, 3 quarters (or, for HP-based damage, stops).
int64_t by_element_class(int64_t dmg, int32_t cls, bool class3_stops) {
    // Class 1, like any unlisted value, leaves the damage unchanged.
    switch (cls) {
    case 0:
        return btl_sat_pct(dmg, 200);
    case 2:
        return dmg / 2;
    case 3:
        return class3_stops ? 0 : dmg / 4;
    default:
        return dmg;
    }
}
// A target guarding against the element halves it; against fire-like elements two states may.
int64_t guarding_states(int64_t dmg, int32_t element, const uint8_t* target, bool twice_for_4) {
    auto halve_if = [&](int32_t status) {
        if (holds(target, status)) dmg /= 2;
    };
    switch (element) {
    case 1:
        halve_if(93);
        break;
    case 4:
    case 29:
        // Only spells pass twice_for_4. For them a target holding both states takes a quarter, 400
        // going to 200 and then 100; for other strikes status 94 has no effect on elements 4, 5
        // and 29.
        halve_if(95);
        if (twice_for_4) halve_if(94);
        break;
    case 5:
        if (twice_for_4) halve_if(94);
        break;
    case 6:
        halve_if(97);
        break;
    case 7:
    case 28:
        halve_if(96);
        break;
    default:
        break;
    }
    return dmg;
}

// A plain strike imbued by a status takes its element; the last one held wins.
int32_t imbued_element(const uint8_t* actor, int32_t element) {
    struct Imbue {
        int32_t status, element;
    };
    constexpr Imbue kImbues[] = {{93, 1}, {95, 4}, {94, 5}, {97, 6}, {96, 7}};
    // "Last" means last in this table, not last received: an actor holding 96 and 93 strikes with
    // element 7. The imbued element also replaces one the skill brings itself.
    for (const Imbue& i : kImbues)
        if (holds(actor, i.status)) element = i.element;
    return element;
}

// Returns a damage percentage, but for some skills it also overwrites the critical and hit chances
// in the result. It must therefore run after the general chances have been stored, or they would
// wipe out its values.
int32_t skill_multiplier(BtlStrike& k) {
    BTL_RESULT* r = k.r;
    switch (k.s) {
    case 274:
        return holds(k.target, 34) || holds(k.target, 35) || holds(k.target, 36) ? 150 : 100;
    case 277:
        return holds(k.target, 37) || holds(k.target, 33) ? 200 : 100;
    case 295:
        r->crit_chance = 50;
        r->hit_chance = btl_chance(btl_sat_pct(r->hit_chance, 50));
        return 100;
    case 311:
        r->crit_chance = 25;
        r->hit_chance = btl_chance(btl_sat_pct(r->hit_chance, 50));
        return 100;
    case 413:
        r->crit_chance = 100;
        r->hit_chance = 100;
        return 100;
    case 418:
    case 568:
        r->crit_chance = 100;
        r->hit_chance = 200;
        return 100;
    case 475:
        // The power is shared among the targets listed by the running action: one target gives 150
        // percent, two give 100, five give 50. The total has to be set before the first strike.
        return 300 / (btl_target_total + 1);
    case 476:
        return 400 / (btl_target_total + 1);
    default:
        return 100;
    }
}

// Some abilities and equipment give a strike a status of their own: tried from a random start, the first that
// lands (a draw below 25, then one below its chance) is added.
void passive_secondaries(BtlStrike& k) {
    BTL_RESULT* r = k.r;
    auto try_add = [&](int32_t ability, bool names_result) {
        const int32_t status = skl_power_kind(ability);
        const int64_t chance = btl_state_chance(k.actor, k.target, ability, status);
        if (chance <= 0) return false;
        // Two separate draws must both hold, so a chance of 40 lands in about 10 of 100 strikes.
        // The second draw is only taken when the first succeeds.
        if (!btl_draw_below(25) || !btl_draw_below(chance)) return false;
        btl_result_add_secondary(r, names_result ? ability : r->skill, status, 2, 1);
        return true;
    };
    constexpr int32_t kAbilities[5] = {972, 973, 974, 975, 977};
    // The random start keeps the first entries of the table from being favoured when an actor has
    // several of these abilities.
    const int32_t first = static_cast<int32_t>(((rnd_get() & 0xffff) + 1) % 5);
    for (int32_t i = 0; i < 5; i++) {
        const int32_t ability = kAbilities[(first + i) % 5];
        if (has(k.actor, ability) && try_add(ability, true)) break;
    }

    constexpr int32_t kInstantDeath[] = {275, 310, 345, 361, 363, 411, 628, 1208};
    // The chance is only asked and drawn for the listed skills; other strikes use up no random
    // number here.
    if (one_of(kInstantDeath, k.s) && btl_draw_below(btl_state_chance(k.actor, k.target, k.s, kStatusKill)))
        btl_result_add_secondary(r, r->skill, kStatusKill, 2, 1);
    if (k.s == 282) btl_result_add_secondary(r, r->skill, kStatusDispelGroup, 1, 0);

    struct Pair {
        uint32_t counter;
        int32_t ability;
    };
    // Each equipment counter borrows the status and chance of an ability, but the result is booked
    // under the skill in use. This round is independent of the ability round above, so one strike
    // can gain a status from both.
    constexpr Pair kPairs[6] = {{3, 974}, {5, 975}, {6, 972}, {7, 973}, {8, 973}, {4, 977}};
    const int32_t start = static_cast<int32_t>(((rnd_get() & 0xffff) + 1) % 6);
    for (int32_t i = 0; i < 6; i++) {
        const Pair& p = kPairs[(start + i) % 6];
        if (worn(k.actor, p.counter) && try_add(p.ability, false)) break;
    }
}

// A sleeping or confused target wakes from a blow: always from its own side, else half the time.
void wake(const BtlStrike& k) {
    const bool same_side = btl_unit::stage_unit(k.actor) == btl_unit::stage_unit(k.target);
    // Sleep and confusion are drawn separately, so a blow across sides can break one and leave the
    // other.
    if (holds(k.target, kStatusSleep) && (same_side || btl_draw_below(50)))
        btl_unit::set_act_flag(k.target, btl_unit::kSleepBroken, true);
    if (holds(k.target, kStatusConfused) && (same_side || btl_draw_below(50)))
        btl_unit::set_act_flag(k.target, btl_unit::kConfusionBroken, true);
}

// Shared opening of every strike kind. The effect class is written on the target rather than in
// the result, so a later strike on the same unit replaces it.
void begin(BtlStrike& k, uint8_t effect_class) {
    k.target[CHR::OFF_EFFECT_CLASS] = effect_class;
    k.r->kind = BTL_RESULT_HP_DAMAGE;
    k.log->outcome = 0;
}

} // namespace

// Stores the chances first, then builds one damage figure from attack, defence, percentages and
// element, and only then spreads it into least, greatest and critical amounts. The fixed overrides
// near the end depend on that order. States are rolled last, on a result that already holds its
// amounts.
void btl_strike_physical(BtlStrike& k) {
    BTL_RESULT* r = k.r;
    uint8_t* a = k.actor;
    uint8_t* t = k.target;
    const int32_t up = btl_attack_up_level(a), down = btl_attack_down_level(a);
    if (up > 0) k.buff = up == 1 ? 150 : 200;
    // Checked second, so a weakened attack wins over a strengthened one: level 1 of both gives 75,
    // not 150. With neither, the buff given by the caller stays.
    if (down > 0) k.buff = down == 1 ? 75 : 50;

    constexpr int32_t kDrainSkills[] = {220, 276, 328, 476};
    if (worn(a, kDrain)) r->drain_pct += 15;
    // Adds to the equipment's share: skill 220 with drain gear reaches 40 percent on top of what
    // the result already held.
    if (one_of(kDrainSkills, k.s)) r->drain_pct += 25;
    if (worn(a, kMpAbsorb)) r->mp_gain += 15;
    if (worn(t, kThorns)) r->recoil_pct += 20;
    if (holds(t, 169)) r->recoil_pct += 20;

    begin(k, 1);
    const bool answering = btl_exec_sub == BTL_SUB_COUNTERS || btl_exec_sub == BTL_SUB_SECOND_COUNTERS ||
                           btl_exec_sub == BTL_SUB_FOLLOWUPS;
    const int64_t call = std::min<int64_t>(add_clamp64(skl_call_add(k.skill), bv(a, kBvCallBonus)), 100);
    // Answering strikes cannot call anyone. Otherwise the rate is capped at 100, and a negative
    // one is kept as a signed byte, hence the lower bound.
    t[CHR::OFF_CALL_RATE] = static_cast<uint8_t>(answering ? 0 : std::max<int64_t>(call, INT8_MIN));

    r->evade_chance = btl_unit::equip_evasion(t);
    // Special moves start without a critical chance, but skill_multiplier and the bonuses further
    // down may still raise it.
    r->crit_chance = k.special ? 0 : btl_chance(bv(a, kBvCritical));
    r->guard_chance = btl_chance(bv(t, kBvGuard));
    r->block_chance = btl_chance(bv(t, kBvBlock));
    r->hit_chance = btl_chance(btl_hit_chance(a, t, k.s));

    int64_t attack = bv(a, kStatAttack);
    if (k.s == 564) attack = btl_sat_add(attack, bv(a, kStatMagic));
    if (k.s == 621) attack = btl_sat_add(attack / 2, bv(a, kStatSpeed));
    const uint8_t* broken = btl_status_find(t, kStatusArmourBroken);
    // Above level 2 the broken armour leaves no defence at all; at lower levels the battle value
    // is used as it stands.
    const int64_t defence = broken && broken[STATUS::OFF_LEVEL] > 2 ? 0 : bv(t, kStatDefence);
    // A percentage of 0 means the skill sets none, so attack is left alone instead of becoming 0.
    if (skl_power_pct(k.skill) != 0) attack = btl_sat_pct(attack, skl_power_pct(k.skill));
    attack = btl_sat_add(attack, skl_power_add(k.skill));
    if (k.special) attack = btl_sat_pct(attack, 150);

    // Half the attack less a quarter of the defence: 1000 against 800 gives 500 - 200 = 300. A
    // strong defence can make this negative; the floor further down catches it.
    int64_t base = btl_sat_add(btl_sat(attack) / 2, -(btl_sat(defence) / 4));
    if (const int64_t per_level = skl_level_power(k.skill))
        base = btl_sat_add(base, btl_sat(static_cast<__int128>(btl_unit::level(a)) * per_level));
    if (holds(t, kStatusExposed)) base = btl_sat_pct(base, 200);

    int64_t dmg = base;
    // The list is built once before the loop, so skill_multiplier runs a single time, with the
    // chances already stored. Each percentage is applied to the rounded result of the one before.
    for (int64_t p :
         {static_cast<int64_t>(skill_multiplier(k)), k.attack_factor, k.mastery, k.damage_pct, k.spread, k.slayer})
        dmg = btl_sat_pct(dmg, p);
    // Only the actor's first strike on this target in the log is strengthened.
    if (k.entry->result_count == 1) dmg = btl_sat_pct(dmg, k.buff);
    dmg = btl_sat_pct(btl_sat_pct(dmg, k.user_charge), k.target_charge);

    const int32_t element = imbued_element(a, skl_stat_index(k.skill));
    if (element != 0) {
        dmg = by_element_class(dmg, chr_resist_a(t, element), false);
        dmg = guarding_states(dmg, element, t, false);
    }
    // The cut is a percentage summed over the target's gear: 30 leaves 70 percent. A sum of 100 or
    // more leaves nothing, and the next step lifts that to 1.
    if (const int32_t cut = soubi_feature_sum(t, kFeatureDamageCut)) dmg = btl_sat_pct(dmg, 100 - cut);
    // The flat guard comes off after all percentages, so it is not scaled by them. The floor keeps
    // a strike from ending at zero or healing the target.
    dmg = std::max<int64_t>(btl_sat_add(dmg, -k.flat_guard), 1);

    // A damage of 300 gives 282 to 300. The critical is the larger of the attack and double
    // damage, so with an attack of 1000 it is 1000, not 600: a critical largely gets past a high
    // defence.
    Amounts am{dmg - dmg / 16, dmg, std::max(btl_sat(attack), btl_sat_pct(dmg, 200))};
    target_cuts(am, k);
    // Raises the normal amounts by one after the cuts, from at least 1, so even an amount cut to 0
    // ends at 2. The critical is untouched. Several sources add up, one point each.
    auto one_more = [&]() {
        am.least = std::max<int64_t>(am.least, 1) + 1;
        am.greatest = std::max<int64_t>(am.greatest, 1) + 1;
    };
    if (has(a, kAbilityPierce) && has(t, kAbilityTough)) {
        one_more();
        r->crit_chance += 5;
    }
    if (k.s == 219) {
        one_more();
        if (has(t, kAbilityTough)) r->crit_chance += 5;
    }
    if (worn(a, kMinimumDamage)) one_more();
    if (k.s == 624) {
        r->hit_chance = 200;
        am.all(10);
    }
    // Placed after the bonuses and the fixed 10 of skill 624, so a warded target or a token takes
    // 1 regardless.
    if (holds(t, kStatusWard) || k.token) am.all(1);
    if (k.s == 347) {
        const int64_t max_hp = bv(t, kStatHp);
        // The MP gain grows with the share of maximum HP the least damage takes. With 300 of 1000
        // HP at level 40 the share is 30, a third of it is 10, below the cap of 14, so the gain is
        // 15. The cap rises with the target's level and the gain tops out at 38.
        const int64_t share =
            max_hp > 0 ? std::min<int64_t>(btl_sat(static_cast<__int128>(am.least) * 100) / max_hp, 100) : 0;
        const int64_t gain = 5 + std::min<int64_t>(share / 3, 10 + std::min<int64_t>(btl_unit::level(t) / 10, 23));
        r->mp_gain = btl_chance(r->mp_gain + gain);
    }
    // A certain critical leaves no range to pick from. This has to follow every change to the
    // critical chance and the amounts.
    if (r->crit_chance > 99) am.least = am.greatest = am.crit;
    am.store(r);

    if (skl_power_kind(k.skill) != 0) btl_resolve_state(a, t, k.skill, k.log, k.entry, r, true);
    passive_secondaries(k);
    wake(k);
}

// Magic less magic defence, with the element acting on the defence instead of on the damage.
// Otherwise the steps mirror the physical strike, without the evade, guard and block chances.
void btl_strike_spell(BtlStrike& k) {
    BTL_RESULT* r = k.r;
    const uint8_t* a = k.actor;
    const uint8_t* t = k.target;
    begin(k, 2);
    r->mp_crit_chance = k.special ? 0 : btl_chance(bv(a, kBvSpellCritical));
    int64_t power = bv(a, kStatMagic);
    if (skl_power_pct(k.skill) != 0) power = btl_sat_pct(power, skl_power_pct(k.skill));
    power = btl_sat_add(power, skl_power_add(k.skill));
    if (k.special) power = btl_sat_pct(power, 150);

    const int32_t element = skl_stat_index(k.skill);
    int64_t guard = btl_sat(bv(t, kStatMagicDefence));
    if (element != 0) {
        // With power 500 and guard 200, class 0 leaves 480, an ordinary class 300 and class 2 only
        // 100. Class 3 triples the guard to 600, which pushes the result below zero and so down to
        // the floor of 1.
        switch (chr_resist_a(t, element)) {
        case 0:
            guard = btl_sat_pct(guard, 10);
            break;
        case 2:
            guard = btl_sat_pct(guard, 200);
            break;
        case 3:
            guard = btl_sat_pct(guard, 300);
            break;
        default:
            break;
        }
    }
    int64_t dmg = guarding_states(btl_sat_add(power, -guard), element, t, true);
    if (holds(a, 86)) dmg = btl_sat_pct(dmg, 200);
    for (int64_t p : {k.mastery, k.attack_factor, k.damage_pct, k.user_charge, k.target_charge})
        dmg = btl_sat_pct(dmg, p);
    dmg = std::max<int64_t>(btl_sat_add(std::max<int64_t>(dmg, 1), -k.flat_guard), 1);

    // Damage 200 from magic 1000 gives 180 to 200, and a critical of 500, because half the raw
    // magic beats double damage.
    Amounts am{btl_sat_pct(dmg, 90), dmg, std::max(btl_sat(bv(a, kStatMagic)) / 2, btl_sat_pct(dmg, 200))};
    // A token's 1 still passes through the cuts below, while the ward is applied last and stands
    // at exactly 1.
    if (k.token) am.all(1);
    target_cuts(am, k);
    if (holds(t, kStatusWard)) am.all(1);
    am.store(r);
}

void btl_strike_by_level(BtlStrike& k) {
    const uint8_t* a = k.actor;
    const uint8_t* t = k.target;
    begin(k, 3);
    // Neither attack nor defence counts: level power 4 at level 50 plus 100 gives 300.
    int64_t p = btl_sat_add(btl_sat(static_cast<__int128>(skl_level_power(k.skill)) * btl_unit::level(a)),
                            skl_power_add(k.skill));
    if (k.special) p = btl_sat_pct(p, 150);
    int64_t dmg = btl_sat_add(p, -k.flat_guard);
    for (int64_t f : {k.attack_factor, k.user_charge, k.target_charge}) dmg = btl_sat_pct(dmg, f);
    const int32_t element = skl_stat_index(k.skill);
    if (element != 0) {
        dmg = by_element_class(dmg, chr_resist_a(t, element), false);
        dmg = guarding_states(dmg, element, t, false);
    }
    // Both figures are divided, because the critical below is taken from p and would otherwise
    // escape the ability.
    if (has(t, kAbilityTough)) dmg /= 100, p /= 100;

    // The critical is the bare power, before flat guard, charges and element, so those change only
    // the normal amounts.
    Amounts am{btl_sat_pct(dmg, 90), dmg, p};
    if (k.token) am.all(1);
    // Only the aura applies to this kind; the halving and tenth statuses are left out, unlike in
    // target_cuts.
    am.each(btl_sat_pct, k.aura);
    if (holds(t, kStatusWard)) am.all(1);
    am.store(k.r);
}

void btl_strike_by_mp(BtlStrike& k) {
    const uint8_t* a = k.actor;
    const uint8_t* t = k.target;
    begin(k, 2);
    k.r->mp_crit_chance = btl_chance(bv(a, kBvSpellCritical));
    int64_t level = btl_unit::level(a);
    if (k.special) level = btl_sat_pct(level, 150);
    const int64_t mp = btl_unit::mp(a);
    // MP counts twice, in the power and in the percentage. With 800 MP at level 50 the power is
    // 105 * 50 = 5250, and 140 percent of it is 7350. The percentage stops growing at 600, reached
    // with 10000 MP.
    const int64_t power = btl_sat(static_cast<__int128>(mp / 8 + 5) * level);
    int64_t dmg = btl_sat_pct(power, std::min<int64_t>(mp / 20, 500) + 100);
    // So strong a cut that anything below 10000 falls to 0 and is lifted to the floor of 1.
    if (has(t, kAbilityTough)) dmg /= 10000;
    if (has(t, kAbilityMpGuard)) dmg /= 2;
    dmg = std::max<int64_t>(btl_sat_pct(btl_sat_pct(dmg, k.user_charge), k.target_charge), 1);

    Amounts am{btl_sat_pct(dmg, 75), dmg, btl_sat_pct(dmg, 200)};
    if (holds(t, kStatusWard)) am.all(1);
    am.store(k.r);
}

void btl_strike_by_hp(BtlStrike& k) {
    const uint8_t* a = k.actor;
    begin(k, 0);
    k.r->mp_crit_chance = 0;
    int64_t hp = btl_unit::hp(a);
    if (k.special) hp = btl_sat_pct(hp, 150);
    // The target's chance of being killed outright serves as the percentage: 900 HP at a chance of
    // 40 gives 360, stored as 180 to 360 with a critical of 720.
    int64_t dmg = btl_sat_pct(hp, btl_state_chance(a, k.target, 0, kStatusKill));
    // Class 3 stops the damage, but the floor in the next step still leaves 1.
    dmg = by_element_class(dmg, chr_resist_a(k.target, kStatusKill), true);
    dmg = std::max<int64_t>(btl_sat_pct(btl_sat_pct(dmg, k.user_charge), k.target_charge), 1);

    Amounts am{btl_sat_pct(dmg, 50), dmg, btl_sat_pct(dmg, 200)};
    if (holds(k.target, kStatusWard)) am.all(1);
    am.store(k.r);
}
