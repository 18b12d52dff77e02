/*
 * Weighs an action's attribute against a unit's resistance tables, statuses and feature sums,
 * mostly as percents applied one after another. For a status, btl_state_chance picks the chance
 * row, has btl_state_resist cut it down by the unit's resistances, then applies the charge
 * factors. For an element or breath attack, btl_attack_factor joins the attack table's percentage
 * with btl_resist_pct, which the status path uses too. The flat guard and the slayer answers are
 * worked out apart from both. No state is kept between calls.
 */
#include "battle/rules/btl_resist.hpp"

#include <algorithm>
#include <iterator>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_charge.hpp"
#include "battle/rules/btl_pct.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/growth/battle_values.hpp"
#include "data/item.hpp"
#include "data/skill.hpp"

namespace {

constexpr int32_t kResistIndexElementSpell = 5; // the resistance every element spell is also held to
constexpr int32_t kAttr43 = 43;                 // attributes 41 and 42 are resisted as 43 too

bool in(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}
bool element_attr(int32_t a) {
    return in(a, 1, 8) || in(a, 19, 21);
}
bool breath_attr(int32_t a) {
    return in(a, 26, 29);
}
bool status_attr(int32_t a) {
    constexpr int32_t kSingles[] = {10, 11, 13, 24, 25, 61, 74, 79};
    return in(a, 16, 18) || in(a, 33, 43) ||
           std::find(std::begin(kSingles), std::end(kSingles), a) != std::end(kSingles);
}
// The attributes whose statuses the ward keeps off entirely.
bool kept_off_by_ward(int32_t a) {
    constexpr int32_t kSingles[] = {9, 10, 11, 13, 24, 25, 46, 55, 61, 63, 67, 74, 79};
    return in(a, 16, 18) || in(a, 33, 43) ||
           std::find(std::begin(kSingles), std::end(kSingles), a) != std::end(kSingles);
}

bool holds(const uint8_t* unit, int32_t status) {
    return btl_status_count(unit, status) > 0;
}
// Status 157 or 59 counts double with a level-2 entry or two entries.
bool held_twice(const uint8_t* unit, int32_t status) {
    return btl_status_level_count(unit, status, 2) > 0 || btl_status_count(unit, status) >= 2;
}

int32_t attr_column(const uint8_t* unit, int32_t attr) {
    return attr >= 0 && attr < kAttributeIds ? unit[CHR::OFF_ATTR_TABLE + attr] : 0;
}
// Entries are signed 16-bit numbers, and an index outside the table reads as 0. In the percent
// table 0 lets nothing through, so btl_resist_pct answers 100 for attributes it does not resist
// before it comes here.
int32_t resist_entry(const uint8_t* unit, uint32_t base_off, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(CHR::RESIST_ENTRIES)) return 0;
    return static_cast<int16_t>(plat::rd_u16(unit, base_off + 2 * static_cast<uint32_t>(index)));
}
int32_t resist_pct_of(const uint8_t* unit, int32_t attr) {
    return resist_entry(unit, CHR::OFF_RESIST_PCT, attr_to_resist(attr));
}

// The action's status chance row; a stage unit uses the alternative one when the action has it.
int32_t chance_row(const uint8_t* actor, int32_t action) {
    const int32_t alt = skl_state_chance_alt(action);
    return btl_unit::stage_unit(actor) && alt != 0 ? alt : skl_state_chance(action);
}

// A weapon imbued by status gives a plain attack its attribute.
int32_t imbue_attr(const uint8_t* attacker) {
    struct Imbue {
        int32_t status, attr;
    };
    constexpr Imbue kImbues[] = {{96, 7}, {97, 6}, {94, 5}, {95, 4}, {93, 1}};
    // The table's order is the precedence: with statuses 97 and 93 both held, the attribute is 6.
    for (const Imbue& i : kImbues)
        if (holds(attacker, i.status)) return i.attr;
    return 0;
}

// Slayer values by the id a kind byte maps back to, 102..109.
int64_t slayer_of(const uint8_t* attacker, int32_t id) {
    // The position is the id less 102, so 102 takes chr_bonus150_h and 103 chr_bonus150_a; moving
    // an entry would give a kind another's slayer value.
    int64_t (*const kSlayers[8])(const uint8_t*) = {chr_bonus150_h, chr_bonus150_a, chr_bonus150_b, chr_bonus150_c,
                                                    chr_bonus150_d, chr_bonus150_e, chr_bonus150_f, chr_bonus150_g};
    return id >= 102 && id <= 109 ? kSlayers[id - 102](attacker) : 0;
}

} // namespace

int64_t btl_state_chance(const uint8_t* actor, uint8_t* target, int32_t action, int32_t attr) {
    if (!actor || !target) return 0;
    if (btl_base_action(action) == 131 && holds(target, 161)) return 0;
    if (holds(target, kStatusWard) && kept_off_by_ward(attr)) return 0;
    // The percents are not capped at 100 on the way: a resisted chance of 80 with a charge factor
    // of 150 goes on as 120.
    int64_t v = btl_state_resist(target, attr, chance_row(actor, action), action);
    v = btl_pct(v, skl_uses_user_rate(action) ? btl_charge_factor(actor) : 100);
    return btl_pct(v, btl_charge_resist_factor(target));
}

int64_t btl_state_resist(uint8_t* unit, int32_t attr, int32_t base, int32_t action) {
    if (!unit) return 0;
    const int32_t p =
        chr_tbl_lookup_b(base, attr_column(unit, attr), holds(unit, 157), holds(unit, 156), holds(unit, 158));
    // No attacker is passed, so a weapon imbued by status has no say in a status chance.
    int64_t v = btl_pct(btl_resist_pct(unit, action, nullptr), p);
    if (attr == 0) return v;
    // Two resistance levels act in turn. In both, 0 doubles and 1 changes nothing, but 2 and 3 are
    // harsher in the second: a chance of 64 with level 2 in both falls to 16 here and to 1 below.
    switch (chr_resist_a(unit, attr)) {
    case 0:
        v = mul_clamp64(v, 2);
        break;
    case 2:
        v /= 4;
        break;
    case 3:
        v /= 16;
        break;
    default:
        break;
    }
    int32_t b = chr_resist_b(unit, attr);
    // The higher level is the stronger one, so level 3 against attribute 43 alone is enough to
    // bring 41 and 42 to 0.
    if (attr == 41 || attr == 42) b = std::max(b, chr_resist_b(unit, kAttr43));
    switch (b) {
    case 0:
        return mul_clamp64(v, 2);
    case 2:
        return v / 16;
    case 3:
        return 0;
    default:
        return v;
    }
}

int32_t btl_resist_lookup(const uint8_t* unit, int32_t attr, int32_t chance) {
    if (!unit) return 0;
    // Breath ignores these three statuses in the table; btl_attack_factor applies 157 to breath
    // with percents of its own.
    const bool flags = !breath_attr(attr);
    return chr_tbl_lookup_a(chance, attr_column(unit, attr), flags && holds(unit, 157), flags && holds(unit, 156),
                            flags && holds(unit, 158));
}

int32_t btl_resist_by_action(const uint8_t* actor, const uint8_t* target, int32_t action, int32_t attr) {
    return btl_resist_lookup(target, attr, chance_row(actor, action));
}

int64_t btl_resist_pct(const uint8_t* unit, int32_t action, const uint8_t* attacker) {
    if (!unit) return 0;
    int32_t a = skl_stat_index(action);
    const bool spell = skl_is_spell(action);
    if (!spell && skl_power_kind(action) == 0 && attacker) {
        const int32_t imbued = imbue_attr(attacker);
        // Imbuing replaces an absent, element or breath attribute. An action that already carries
        // a status attribute such as 10 keeps it.
        if (imbued != 0 && (in(a, 0, 8) || in(a, 19, 21) || breath_attr(a))) a = imbued;
    }
    if (a == 0) a = skl_power_kind(action);
    // Breath attributes belong to neither group and so leave with 100; their resistance comes from
    // the table lookup in btl_attack_factor.
    if (a == 0 || !(element_attr(a) || status_attr(a))) return 100;
    int64_t r = resist_pct_of(unit, a);
    if (a == 41 || a == 42) r = std::min<int64_t>(r, resist_pct_of(unit, kAttr43));
    if (!spell || !element_attr(a)) return r;
    // A lower percent protects more, hence the smaller of the two. With 80 for the element, 60 in
    // the spell entry and a feature sum of 25, the unit takes 75 % of 60, which is 45.
    r = std::min<int64_t>(r, resist_entry(unit, CHR::OFF_RESIST_PCT, kResistIndexElementSpell));
    const int32_t f = soubi_feature_sum(unit, 1080);
    return f != 0 ? btl_pct(r, 100 - f) : r;
}

int64_t btl_attack_factor(const uint8_t* actor, const uint8_t* target, int32_t action) {
    if (!target) return 0;
    const int32_t attr = skl_stat_index(action);
    if (!element_attr(attr) && !breath_attr(attr)) return 100;
    int64_t v = btl_resist_by_action(actor, target, action, attr);
    if (breath_attr(attr)) {
        // A doubled status applies its percent twice: 80 % of 80 is 64, and 50 % of 50 is 25. The
        // robe and status 157 multiply together, so one of each turns 100 into 40.
        if (holds(target, 157)) v = btl_pct(v, held_twice(target, 157) ? 64 : 80);
        if (holds(target, kStatusRobe)) v = btl_pct(v, held_twice(target, kStatusRobe) ? 25 : 50);
        const int32_t f = soubi_feature_sum(target, 1081);
        if (f != 0) v = btl_pct(v, 100 - f);
    }
    return btl_pct(v, btl_resist_pct(target, action, actor));
}

int64_t btl_flat_guard(const uint8_t* unit, int32_t action) {
    if (!unit) return 0;
    const int32_t attr = skl_stat_index(action);
    if (!element_attr(attr) && !breath_attr(attr)) return 0;
    const int32_t g = resist_entry(unit, CHR::OFF_RESIST_FLAT, attr_to_resist(attr));
    if (!skl_is_spell(action) || !element_attr(attr)) return g;
    // A flat guard protects more the larger it is, so the greater entry counts here, where the
    // percent table takes the smaller.
    return std::max(g, resist_entry(unit, CHR::OFF_RESIST_FLAT, kResistIndexElementSpell));
}

bool btl_slay_double(const uint8_t* unit, int32_t action) {
    if (!unit) return false;
    const int32_t a = skl_stat_index(action);
    if (a < 102 || a > 122) return false;
    // An attribute that maps to 0 names no kind; without this test it would match a unit whose
    // kind byte is 0.
    const int32_t m = id_map_102(a);
    return m != 0 && (m == unit[CHR::OFF_KIND_BYTE29] || m == unit[CHR::OFF_KIND_BYTE30]);
}

int64_t btl_slayer_factor(const uint8_t* attacker, const uint8_t* target) {
    if (!attacker || !target) return 0;
    // Byte 29 goes before byte 30 and the first non-zero value ends the search, so the slayer
    // values of a unit of two kinds are not added up.
    for (uint32_t off : {CHR::OFF_KIND_BYTE29, CHR::OFF_KIND_BYTE30})
        if (const int64_t v = slayer_of(attacker, id_map_102_inv(target[off]))) return v;
    return 0;
}
