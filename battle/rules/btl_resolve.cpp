/*
 * Works out one strike of an action on one target and records it as a new result of the log entry.
 * Both units' battle values are brought up to date first; then the target may change to a
 * protector or, by reflection, to the actor. The factors gathered on the way travel in one
 * BtlStrike to the strike function of the effect class, while heals, states and random amounts go
 * to their own resolvers. The order matters, since each factor belongs to whoever is the target
 * when it is taken.
 */
#include "battle/rules/btl_resolve.hpp"

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_chances.hpp"
#include "battle/rules/btl_charge.hpp"
#include "battle/rules/btl_execute.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_heal.hpp"
#include "battle/rules/btl_mastery.hpp"
#include "battle/rules/btl_resist.hpp"
#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_states.hpp"
#include "battle/rules/btl_strike.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/skill.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"

namespace {

constexpr int32_t kPlainAttack = 1;

// Effect classes of the action master data.
enum EffectClass : int32_t {
    kClassPhysical = 1,
    kClassSpell = 6,
    kClassRandomAmount = 7,
    kClassByLevel = 9,
    kClassNothing = 16,
    kClassByMp = 17,
    kClassByHp = 18,
};

// The share a weapon's sweep leaves each further target, by the log's entries so far (this pair's included).
int64_t spread_pct(int32_t weapon, bool plain, int32_t entries) {
    constexpr int64_t kBoomerang[2][4] = {{80, 70, 60, 50}, {70, 60, 50, 40}};
    constexpr int64_t kWhip[2][4] = {{80, 60, 40, 20}, {70, 50, 30, 10}};
    // The entry count is held to 1..4 before it becomes an index, so later targets keep the fourth
    // share. At three entries a boomerang skill leaves 60 % and a plain boomerang attack 50 %.
    const int32_t i = entries < 1 ? 0 : entries > 4 ? 3 : entries - 1;
    switch (weapon) {
    case 12:
        return kBoomerang[plain][i];
    case 15:
        return plain ? 60 : 70;
    case 16:
        return kWhip[plain][i];
    default:
        return 100;
    }
}

void set_effect_class(uint8_t* unit, uint8_t cls) {
    unit[CHR::OFF_EFFECT_CLASS] = cls;
}

} // namespace

void btl_resolve_target(BTL_LOG* log, BTL_LOG_ENTRY* entry) {
    if (!log || !entry) return;
    BTL_RESULT* r = btl_log_result_add(entry);
    // The pair holds all its results: a further strike writes nothing.
    if (!r) return;
    uint8_t* actor = chr_get_by_id(entry->actor);
    uint8_t* target = chr_get_by_id(entry->target);
    // Set ahead of the unit check, so a result with a missing unit still carries 100 and is
    // otherwise left as it was added.
    r->hit_chance = 100;
    if (!actor || !target) return;
    // A resolution moves nobody: its many cell and aura questions share one scan (the execution's, when it runs).
    BtlCellScanFreeze still;
    BtlAuraFreeze auras;
    btl_stats_recompute(actor);
    btl_stats_recompute(target);

    BtlStrike k{};
    k.log = log;
    k.entry = entry;
    k.r = r;
    k.actor = actor;
    k.skill = entry->skill;
    k.s = btl_base_action(k.skill);
    k.special = btl_is_special_move(k.skill);
    k.buff = k.spread = 100;
    k.damage_pct = skl_damage_pct(k.skill);
    const int32_t cls = skl_sfx_kind(k.skill);

    // Nobody steps in for recoveries and support.
    if (btl_effect_class_harms(cls)) {
        // The protector takes over before any factor is read, so slayer, guard and resistance
        // below are the protector's. An id that finds no unit leaves the target as it was.
        const int32_t protector = btl_find_protector(target);
        if (uint8_t* p = chr_get_by_id(protector)) {
            target = p;
            r->target = protector;
        }
    }
    // A slayer value of 0 means none and becomes a neutral 100. A matching action attribute
    // doubles whichever stands: 150 becomes 300, and 100 becomes 200.
    const int64_t slayer = btl_slayer_factor(actor, target);
    k.slayer = slayer != 0 ? slayer : 100;
    if (btl_slay_double(target, k.s)) k.slayer *= 2;
    k.flat_guard = btl_flat_guard(target, k.s);
    k.attack_factor = btl_attack_factor(actor, target, k.s);
    k.user_charge = skl_uses_user_rate(k.skill) ? btl_charge_factor(actor) : 100;
    k.target_charge = btl_charge_guard_factor(target);
    const uint32_t side = btl_unit::side(target);
    k.token = side == BTL_SIDE_ACTING || side == BTL_SIDE_SKIPPED || btl_unit::kind(target) == kKindCastle;

    // Turned back, the effect falls on the actor, who is then its target in every rule below.
    if (btl_reflect_check(actor, target, k.s) && log->mode == BTL_MODE_REAL) {
        r->reflected = 1;
        r->target = entry->actor;
        target = actor;
    }
    k.target = target;
    // Written in each mode, like the two resets below: a resolution that is never committed still
    // leaves these marks on the target.
    plat::wr_i32(target, CHR::OFF_LAST_ATTACKER, entry->actor);

    const bool plain = k.s == kPlainAttack;
    k.spread = spread_pct(plain ? chr_weapon_type(actor) : skl_weapon_req(k.skill), plain, log->entry_count);
    // The mere presence of an aura counts here, not the number: one or five of 708 both halve.
    if (btl_unit_is_enemy(target))
        k.aura = btl_aura_708_count() > 0 ? 50 : 100;
    else
        k.aura = btl_aura_694_count() > 0 ? 200 : 100;
    target[CHR::OFF_CALL_RATE] = 0;
    set_effect_class(target, 0);
    // The sum is a percent on a base of 100: a weapon mastery of 10 with family masteries of 1 and
    // 2 gives 100 + 10 + 25 + 50 = 185.
    k.mastery = 100 + skl_weapon_mastery(actor, k.s) + 25 * btl_skill_family_mastery(actor, k.s) +
                25 * btl_skill_family_mastery2(actor, k.s);

    switch (cls) {
    case kClassPhysical:
        btl_strike_physical(k);
        break;
    case kClassSpell:
        btl_strike_spell(k);
        break;
    case kClassByLevel:
        btl_strike_by_level(k);
        break;
    case kClassByMp:
        btl_strike_by_mp(k);
        break;
    case kClassByHp:
        btl_strike_by_hp(k);
        break;
    case 2:
    case 3:
    case 4:
    case 10:
    case 11:
    case 12:
        r->kind = BTL_RESULT_HP_HEAL;
        log->outcome = 1;
        btl_resolve_heal(actor, target, k.skill, log, entry, r);
        break;
    case 5:
    case 13:
        log->outcome = 1;
        btl_resolve_state(actor, target, k.skill, log, entry, r, false);
        break;
    case kClassRandomAmount:
        // The class was cleared to 0 above, so it is set again here, before the resolver runs.
        set_effect_class(target, 5);
        log->outcome = 0;
        btl_resolve_rand_amount(actor, target, k.skill, log, entry, r);
        break;
    case 8:
    case 14:
        set_effect_class(target, 4);
        log->outcome = 0;
        btl_resolve_state(actor, target, k.skill, log, entry, r, false);
        break;
    case 15:
        log->outcome = 0;
        btl_resolve_state(actor, target, k.skill, log, entry, r, false);
        break;
    case kClassNothing:
    default:
        // Leaves before the charge is looked at, so an action without effect does not mark the
        // tension as used.
        return;
    }
    // The five strike classes alone use up a charge. Here it is just flagged on the actor; the
    // tension status itself stays in place.
    switch (cls) {
    case kClassPhysical:
    case kClassSpell:
    case kClassByLevel:
    case kClassByMp:
    case kClassByHp:
        // A charged actor spends its tension on the blow.
        if (btl_charge_level(actor) > 0) btl_unit::set_act_flag(actor, btl_unit::kChargeUsed, true);
        break;
    default:
        break;
    }
}
