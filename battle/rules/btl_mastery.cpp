/*
 * Turns an action into a mastery count by table lookup. The weapon path goes from the action's
 * required category to one ability id, and the family path goes from its base action through
 * family_of to one of two ids; chr_ability_count then counts that id on the unit. The equipment
 * functions read nothing from the unit beyond whether it is null, and the stat getters pass
 * straight to btl_unit::derived_value with a fixed stat. The tables are constant and no state is
 * kept, so calls may come in any order.
 */
#include "battle/rules/btl_mastery.hpp"

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_values.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"

namespace {

struct WeaponMastery {
    int32_t category, ability;
};
// Each category appears once, so the first match is the only one. The ability ids do not follow
// category order (8 gives 1164, 9 gives 1160), so they cannot be computed from it.
constexpr WeaponMastery kWeaponMasteries[] = {{1, 1158},  {2, 1159},  {5, 1161},  {8, 1164},  {9, 1160},
                                              {10, 1165}, {11, 1166}, {12, 1168}, {14, 1167}, {15, 1169},
                                              {16, 1163}, {17, 1162}, {18, 1170}};

// Base actions of a spell family and its two mastery passives.
struct FamilyMastery {
    int32_t first, last, mastery, mastery2;
};
// Both ends of a range are inclusive and no ranges overlap, so row order does not matter. Actions
// in the gaps, such as 53, 78 and 83, belong to no family.
constexpr FamilyMastery kFamilyMasteries[] = {
    {48, 52, 938, 1146}, {54, 57, 942, 1150}, {58, 61, 939, 1147}, {62, 65, 940, 1148},
    {66, 69, 941, 1149}, {70, 73, 943, 1151}, {74, 76, 945, 1153}, {77, 77, 944, 1152},
    {80, 82, 946, 1154}, {84, 89, 937, 1156}, {90, 93, 949, 1157}, {469, 474, 947, 1155},
};

// Passive ids 1..79 and their ability slots; ids not listed have none.
struct PassiveSlot {
    int32_t id, slot;
};
constexpr PassiveSlot kPassiveSlots[] = {
    {1, 13},  {2, 11},  {3, 10},  {4, 12},  {5, 14},  {6, 15},  {7, 50},  {8, 51},  {9, 31},
    {10, 59}, {11, 17}, {79, 17}, {12, 57}, {13, 58}, {17, 21}, {18, 22}, {22, 16}, {23, 52},
    {24, 43}, {26, 53}, {27, 54}, {28, 55}, {29, 56}, {33, 44}, {34, 49}, {35, 46}, {36, 46},
    {37, 48}, {38, 18}, {39, 47}, {40, -1}, {41, -1}, {42, -1}, {43, -1}, {44, 28}, {69, 439},
};
// The one passive whose percentage the equipment sums give as 100.
constexpr int32_t kFullPercentPassive = 22;

const FamilyMastery* family_of(int32_t action) {
    // The ranges hold base actions, so the action is reduced first. A base of 60 falls in 58..61
    // and selects masteries 939 and 1147.
    const int32_t base = btl_base_action(action);
    for (const FamilyMastery& f : kFamilyMasteries)
        if (base >= f.first && base <= f.last) return &f;
    return nullptr;
}

} // namespace

int32_t btl_skill_weapon_mastery(const uint8_t* unit, int32_t action) {
    if (!unit) return 0;
    const int32_t category = skl_weapon_req(action);
    for (const WeaponMastery& w : kWeaponMasteries)
        if (w.category == category) return chr_ability_count(unit, w.ability);
    return 0;
}

int32_t btl_skill_family_mastery(const uint8_t* unit, int32_t action) {
    const FamilyMastery* f = family_of(action);
    return unit && f ? chr_ability_count(unit, f->mastery) : 0;
}

int32_t btl_skill_family_mastery2(const uint8_t* unit, int32_t action) {
    const FamilyMastery* f = family_of(action);
    return unit && f ? chr_ability_count(unit, f->mastery2) : 0;
}

int32_t btl_passive_ability_id(int32_t id) {
    for (const PassiveSlot& p : kPassiveSlots)
        if (p.id == id) return p.slot;
    return 0;
}

int32_t btl_equip_ability_sum(const uint8_t*, int32_t) {
    return 0;
}

int32_t btl_equip_ability_pct(const uint8_t* unit, int32_t id) {
    // Id 22 has slot 16 and so passes the slot test; a slot of 0 or -1 would turn the answer into
    // 0.
    return unit && id == kFullPercentPassive && btl_passive_ability_id(id) >= 1 ? 100 : 0;
}

int32_t btl_equip_ability_rate(const uint8_t* unit, int32_t) {
    return unit ? 100 : 0;
}

int32_t btl_equip_charge_bonus(const uint8_t*) {
    return 0;
}

int32_t btl_equip_tension_bonus(const uint8_t*) {
    return 0;
}

int64_t btl_unit_max_hp(const uint8_t* unit) {
    return btl_unit::derived_value(unit, kStatHp);
}
int64_t btl_unit_max_mp(const uint8_t* unit) {
    return btl_unit::derived_value(unit, kStatMp);
}
int64_t btl_unit_speed_base(const uint8_t* unit) {
    return btl_unit::derived_value(unit, kStatSpeed);
}
int64_t btl_unit_defence_base(const uint8_t* unit) {
    return btl_unit::derived_value(unit, kStatDefence);
}
