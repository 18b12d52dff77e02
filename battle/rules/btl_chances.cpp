/*
 * Turns the battle values of one or two units into the percentages for the hit, counter,
 * follow-up, extra-turn, call and charm rolls. The counter, follow-up and extra-turn formulas
 * share one shape: a weighted sum of the unit's own stats, raised to at least 0, is divided by the
 * opponent's stats or the unit's level, capped, and only then increased by flat bonuses. Stat sums
 * and products go through clamping helpers so that huge values do not wrap. The reflect check
 * answers yes or no instead and may use up a random draw.
 */
#include "battle/rules/btl_chances.hpp"

#include <algorithm>
#include <initializer_list>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_pct.hpp"
#include "battle/rules/btl_resist.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_values.hpp"
#include "castle/castle_services.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int32_t kPlainAttack = 1;
constexpr int32_t kActionAllMp = 78; // costs the whole MP: never met with the finer counter formula
constexpr int32_t kActionBait = 304; // invites a counter-attack
constexpr int32_t kCharmAction = 458, kCharmAttr = 40;
constexpr int64_t kSureChance = 200;
constexpr int64_t kCharmCap = 300;

bool holds(const uint8_t* unit, int32_t status) {
    return btl_status_count(unit, status) > 0;
}
bool castle(const uint8_t* unit) {
    return btl_unit::kind(unit) == kKindCastle;
}
bool aura(const uint8_t* unit) {
    return btl_is_aura_kind(btl_unit::kind(unit));
}
int64_t value(const uint8_t* unit, uint32_t index) {
    return btl_unit::battle_value(unit, index);
}
// A sum of weighted values as the formulas write them, kept inside 64 bits.
int64_t sum(std::initializer_list<int64_t> terms) {
    int64_t s = 0;
    for (int64_t t : terms) s = add_clamp64(s, t);
    return s;
}
// a / b, and the "nothing" answer 0 for a divisor of 0.
int64_t quotient(int64_t a, int64_t b) {
    return b == 0 ? 0 : a / b;
}
// The units may face each other at all, and the responder is able and willing to strike (status 82 makes it sure).
bool counter_blocked(const uint8_t* responder, const uint8_t* attacker) {
    // True means no counter at all. The null tests must stay first, because the later ones read
    // both units.
    return !responder || !attacker || castle(responder) || castle(attacker) || responder == attacker ||
           aura(responder) || aura(attacker) || holds(attacker, kStatusFreeStep);
}
bool unable(const uint8_t* unit) {
    return btl_unit_block_status(unit) != 0 || holds(unit, kStatusConfused);
}

} // namespace

int64_t btl_hit_chance(const uint8_t* actor, const uint8_t* target, int32_t action) {
    if (!actor || !target) return 0;
    if (castle(actor) || castle(target)) return 100;
    const int64_t s = quotient(value(target, kStatSpeed) / 2, value(actor, kStatSpeed));
    int64_t h = sum({s, value(actor, kBvHitBonus), -value(target, kBvDodgeBonus), 90});
    // The sum is raised to 0 before the action's modifier and capped after it, so a negative
    // modifier can still take the result below 0.
    h = std::min<int64_t>(std::max<int64_t>(h, 0) + skl_hit_mod(action), 100);
    if (holds(actor, kStatusBlind)) h /= 2;
    if (btl_base_action(action) == kPlainAttack && chr_ability_count(actor, 983) > 0) h /= 2;
    // With a count of 2 a chance of 95 becomes 55. The result may fall below 0, which then never
    // succeeds against a draw of 0..99.
    if (!btl_unit::stage_unit(actor)) return h - 20 * static_cast<int64_t>(btl_aura_688_count());
    return btl_aura_704_count() > 0 ? h + 100 : h;
}

bool btl_reflect_check(const uint8_t* actor, const uint8_t* target, int32_t action) {
    if (!actor || !target || castle(actor) || castle(target) || actor == target) return false;
    if (skl_is_spell(action)) {
        if (holds(target, kStatusReflect)) return true;
        // The draw is made only for a spell whose target lacks kStatusReflect, so the order of
        // these tests decides how many random numbers are used up.
        if ((rnd_get() & 0xffff) % 100 < btl_unit::reflect_rate(target)) return true;
    }
    const int32_t base = btl_base_action(action);
    return holds(target, 87) && base >= 534 && base <= 543;
}

int64_t btl_counter_chance(const uint8_t* responder, const uint8_t* attacker) {
    if (counter_blocked(responder, attacker)) return 0;
    if (holds(responder, 82)) return kSureChance;
    if (unable(responder)) return 0;
    const int64_t v = std::max<int64_t>(sum({mul_clamp64(value(responder, kStatSpeed), 2),
                                             -value(responder, kStatCharm) / 2, value(responder, kStatDexterity)}),
                                        0);
    const int32_t attack = chr_active_skill(attacker);
    const int32_t cls = skl_sfx_kind(attack);
    int64_t c;
    if (!diff_is_hard_any() && cls >= 6 && cls <= 8 && btl_base_action(attack) != kActionAllMp) {
        const int64_t d =
            sum({mul_clamp64(value(attacker, kStatSpeed), 35), mul_clamp64(value(attacker, kStatMagic), 15)});
        const int64_t p = quotient(mul_clamp64(v, 100), d);
        // A level-0 attacker (never left so by the unit recompute) counts as level 1.
        const int64_t own = btl_unit::level(responder), theirs = std::max<int64_t>(btl_unit::level(attacker), 1);
        const int64_t q = mul_clamp64(mul_clamp64(own, 100) / theirs, p) / 100;
        // Responder speed 200, charm 100 and dexterity 150 give v = 400 - 50 + 150 = 500. Attacker
        // speed and magic of 100 give d = 5000, so p is 10. Levels 300 against 200 raise that to q
        // = 15, and the cap of 300 / 100 + 10 = 13 wins. The cap never exceeds 30.
        c = std::min(q, std::min<int64_t>(own / 100, 20) + 10);
    } else {
        int64_t d = mul_clamp64(value(attacker, kStatSpeed), 50);
        // With a divisor of 1 any positive v reaches the cap of 50, whereas the formula above
        // gives 0 for a divisor of 0.
        if (d == 0) d = 1;
        c = std::min<int64_t>(mul_clamp64(v, 100) / d, 50);
    }
    // From here on the bonuses are added after the cap, so the result can go past 50 and even past
    // 100.
    if (btl_base_action(attack) == kActionBait) c += 50;
    c = add_clamp64(c, btl_unit::battle_value32(responder, kBvCounterBonus));
    return holds(responder, kStatusDodge) ? add_clamp64(c, 50) : c;
}

int64_t btl_second_counter_chance(const uint8_t* responder, const uint8_t* attacker) {
    if (counter_blocked(responder, attacker)) return 0;
    if (holds(responder, 82)) return kSureChance;
    if (unable(responder)) return 0;
    const int64_t v = std::max<int64_t>(sum({mul_clamp64(value(responder, kStatDexterity), 2),
                                             -value(responder, kStatCharm) / 2, value(responder, kStatSpeed)}),
                                        0);
    // Dexterity 150, charm 100 and speed 200 give v = 450; an attacker with 100 in both stats
    // gives d = 5000, so the chance is 9 before the bonus.
    int64_t d = mul_clamp64(sum({value(attacker, kStatDexterity), value(attacker, kStatSpeed)}), 25);
    if (d == 0) d = 1;
    return std::min<int64_t>(mul_clamp64(v, 100) / d, 50) + btl_unit::battle_value32(responder, kBvSecondCounterBonus);
}

int64_t btl_follow_chance(const uint8_t* unit) {
    if (!unit || castle(unit) || aura(unit) || unable(unit)) return 0;
    const int64_t v = std::max<int64_t>(
        sum({mul_clamp64(value(unit, kStatDexterity), 2), -value(unit, kStatSpeed) / 2, -value(unit, kStatCharm)}), 0);
    // A v of 600 at level 28 gives 600 / 30 = 20. The added 2 keeps low levels from dividing by
    // almost nothing.
    return std::min<int64_t>(quotient(v, add_clamp64(btl_unit::level(unit), 2)), 50) +
           btl_unit::battle_value32(unit, kBvFollowBonus);
}

int64_t btl_again_chance(const uint8_t* unit) {
    if (!unit || castle(unit) || aura(unit)) return 0;
    const int64_t v = std::max<int64_t>(
        sum({mul_clamp64(value(unit, kStatCharm), 2), -value(unit, kStatDexterity) / 2, -value(unit, kStatSpeed)}), 0);
    int64_t c = add_clamp64(std::min<int64_t>(quotient(v, add_clamp64(btl_unit::level(unit), 2)), 33),
                            value(unit, kBvExtraTurnBonus));
    // A negative bonus may have left c below 0; it is raised to 0 first, so the room is worth at
    // least 10.
    if (siro_chr_has_saiko_room(unit)) c = std::max<int64_t>(c, 0) + 10;
    return c;
}

int64_t btl_call_chance(const uint8_t* attacker, const uint8_t* unit) {
    if (!attacker || !unit || holds(unit, 161)) return 0;
    return btl_unit::call_done(unit) ? 0 : btl_unit::call_rate(unit);
}

int64_t btl_charm_chance(const uint8_t* actor, uint8_t* target) {
    if (!actor || !target) return 0;
    // Against no charm at all the ratio has no bound: it takes its cap.
    const int64_t theirs = value(target, kStatCharm);
    int64_t v = theirs == 0 ? kCharmCap : std::min(mul_clamp64(value(actor, kStatCharm), 100) / theirs, kCharmCap);
    const bool female = kind_is_female(btl_unit::kind(actor));
    // The factor comes after the cap, so 300 can grow to 450. Charm 120 against 80 gives 150: a
    // female actor has 225 against a male target and 150 against others, any other actor has 15.
    if (female && kind_is_male(btl_unit::kind(target))) v = v * 15 / 10;
    if (!female) v /= 10;
    const int64_t c = btl_state_chance(actor, target, kCharmAction, kCharmAttr);
    // A state chance below 100 is halved before the charm ratio scales it; one of 100 or more
    // enters whole.
    return c >= 100 ? btl_pct(c, v) : btl_pct(c / 2, v);
}
