// Whether a unit may wear an item, what it wields, and the first equipment of a new adventurer.
#include "battle/rules/btl_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/item.hpp"
#include "data/item_lists.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr int32_t kCategoryMaleOnly = 27, kCategoryFemaleOnly = 28;
constexpr int32_t kClassMale = 10, kClassFemale = 11;
constexpr int32_t kSkillAnyEquip = 786;
constexpr int32_t kItemScout = 1746;
// The size of each mask is the distance to the field that follows it, so a layout change between
// the two moves the bound in bit_of as well.
constexpr uint32_t kItemMaskBytes = ITEMD::OFF_EFFECT_472 - ITEMD::OFF_EQUIP_MASK;
constexpr uint32_t kWeaponMaskBytes = KIND::OFF_START_ITEMS - KIND::OFF_WEAPON_MASK;

// Passive skills that open an equip group (or two).
struct SpecialRule {
    int16_t skill;
    // A group2 of -1 means no second group; item categories come from a byte and cannot match it.
    int8_t group, group2;
};
constexpr SpecialRule kSpecialRules[22] = {{787, 1, -1},  {788, 2, -1},  {789, 9, -1},  {790, 5, -1},  {791, 17, -1},
                                           {792, 16, -1}, {793, 8, -1},  {794, 10, -1}, {795, 11, -1}, {796, 14, -1},
                                           {797, 12, -1}, {798, 15, -1}, {799, 18, -1}, {800, 7, -1},  {801, 29, 30},
                                           {802, 20, -1}, {803, 21, -1}, {804, 22, -1}, {805, 23, 24}, {806, 33, -1},
                                           {807, 34, -1}, {808, 35, 36}};

// The learning sets 490-503 stand for equip groups.
constexpr int8_t kWeaponSetGroups[14] = {1, 2, 5, 14, 8, 9, 7, 17, 10, 11, 16, 12, 15, 18};
// A set's distance from 490 indexes the table above: set 493 is index 3 and opens group 14.
constexpr int32_t kWeaponSetFirst = 490;

// Bit 20 is bit 4 of byte 2. Bits past the mask read as unset instead of touching the next field.
bool bit_of(const uint8_t* rec, uint32_t off, uint32_t bytes, uint32_t bit) {
    return bit / 8 < bytes && (rec[off + bit / 8] >> (bit % 8) & 1) != 0;
}

uint16_t skill_flags(const uint8_t* unit, int32_t skill) {
    // An id outside the flag table counts as a skill without flags.
    if (skill < 0 || skill >= static_cast<int32_t>(CHR::SKILL_FLAG_IDS)) return 0;
    return plat::rd_u16(unit, CHR::OFF_SKILL_FLAGS + 4 * skill + 2);
}

// An empty slot or a handle that no longer resolves gives 0.
int32_t item_in_slot(const uint8_t* unit, uint32_t slot) {
    const uint8_t* inst = bag_handle_resolve(plat::rd_u32(unit, chr_equip_slot_off(unit, slot)));
    return inst ? inst_item_id(inst) : 0;
}

// Into the bag and, when the slot of the current set is free, onto the unit.
void give(uint8_t* unit, int32_t kind, int32_t item, uint32_t slot) {
    // Wearability is checked before the item enters the bag, so an item the unit cannot wear is
    // not handed out at all.
    if (item <= 0 || !bag_can_add(item) || !chr_can_equip(unit, kind, item)) return;
    uint32_t h = bag_add(item);
    if (h && plat::rd_u32(unit, chr_equip_slot_off(unit, slot)) == 0) soubi_equip(unit, h, static_cast<int32_t>(slot));
}

} // namespace

// Folds variant categories onto the group the masks and rules are keyed by; 26, for example,
// becomes 24. The sex restriction of 27 and 28 is lost in this step, so chr_can_equip tests those
// first.
int32_t item_type_group(int32_t category) {
    switch (category) {
    case 27:
    case 28:
        return 20;
    case 3:
    case 4:
        return 2;
    case 6:
        return 5;
    case 13:
        return 12;
    case 25:
    case 26:
        return 24;
    case 31:
    case 32:
        return 30;
    case 37:
    case 38:
        return 36;
    default:
        return category;
    }
}

// Skill 786 opens every group but must be usable, while a skill tied to a group also counts when
// merely learned.
bool chr_equip_special_ok(const uint8_t* unit, int32_t group, int32_t) {
    if (!unit) return false;
    if (skill_flags(unit, kSkillAnyEquip) & CHR::SKF_USABLE) return true;
    for (const SpecialRule& r : kSpecialRules) {
        if (r.group != group && r.group2 != group) continue;
        if (skill_flags(unit, r.skill) & (CHR::SKF_USABLE | CHR::SKF_LEARNED)) return true;
    }
    return false;
}

// The kind passed in may be a job, so class and masks come from it while the sex check also looks
// at the unit's own kind. The tests run from broad to narrow, and the first that decides ends the
// search.
bool chr_can_equip(const uint8_t* unit, int32_t kind, int32_t item_id) {
    const uint8_t* kd = kind_data_get(kind);
    const uint8_t* it = item_id >= 0 ? item_data_get(item_id) : nullptr;
    if (!kd || !it || item_is_base(item_id)) return false;
    int32_t cls = kd[KIND::OFF_CLASS];
    int32_t sex_rule = it[ITEMD::OFF_EQUIP_RULE];
    int32_t category = it[ITEMD::OFF_CATEGORY];
    int32_t type = it[ITEMD::OFF_TYPE];
    int32_t unit_kind = unit ? plat::rd_i32(unit, CHR::OFF_KIND) : -1;
    // For type 5 the sex rule alone decides, and no weapon or item mask is consulted.
    if (type == 5) {
        if (sex_rule == 1) return cls != kClassFemale;
        if (sex_rule == 2) return cls != kClassMale;
        return true;
    }
    if (type == 6) return true;
    // A matching sex allows the item outright, skipping the group tests; a kind with neither sex
    // class falls through to them.
    if (sex_rule == 1) {
        if ((unit && kind_is_male(unit_kind)) || cls == kClassMale) return true;
        if (cls == kClassFemale) return false;
    } else if (sex_rule == 2) {
        if ((unit && kind_is_female(unit_kind)) || cls == kClassFemale) return true;
        if (cls == kClassMale) return false;
    }
    if (category == kCategoryMaleOnly && cls != kClassMale) return false;
    if (category == kCategoryFemaleOnly && cls != kClassFemale) return false;
    int32_t g = item_type_group(category);
    if (bit_of(kd, KIND::OFF_WEAPON_MASK, kWeaponMaskBytes, static_cast<uint32_t>(g))) return true;
    for (uint32_t e = 4; e <= 6; e++) {
        // Sets are read as signed, so a negative entry fails the range test below instead of
        // indexing the table.
        int32_t set = static_cast<int16_t>(plat::rd_u16(kd, KIND::OFF_LEARN_SETS + 2 * e)) - kWeaponSetFirst;
        if (set >= 0 && set < 14 && kWeaponSetGroups[set] == g) return true;
    }
    if (unit && chr_equip_special_ok(unit, g, item_id)) return true;
    uint32_t m = plat::rd_u16(kd, KIND::OFF_ITEM_MASK_BIT);
    // Bit number 0 stands for no bit, and the item's own mask only counts for groups from 20 up.
    return m != 0 && g >= 20 && bit_of(it, ITEMD::OFF_EQUIP_MASK, kItemMaskBytes, m);
}

bool chr_can_equip_inst(const uint8_t* unit, uint32_t handle) {
    const uint8_t* inst = bag_handle_resolve(handle);
    if (!unit || !inst) return false;
    int32_t job = plat::rd_i32(unit, CHR::OFF_JOB);
    // A job, when set, replaces the unit's kind for the decision.
    return chr_can_equip(unit, job ? job : plat::rd_i32(unit, CHR::OFF_KIND), inst_item_id(inst));
}

int32_t chr_weapon_type(const uint8_t* unit) {
    if (!unit) return 46;
    // On the hard settings the extra slot is read in place of the weapon slot.
    return item_weapon_category(item_in_slot(unit, diff_is_hard_any() ? CHR::SLOT_EXTRA : CHR::SLOT_WEAPON));
}

bool chr_has_item_1746(const uint8_t* unit) {
    if (!unit) return false;
    for (uint32_t s = 0; s < CHR::EQUIP_SLOTS; s++)
        if (item_in_slot(unit, s) == kItemScout) return true;
    return false;
}

void chr_unequip_current() {
    uint8_t* unit = party_sel_unit;
    if (!unit) return;
    for (uint32_t s = 0; s < CHR::EQUIP_SLOTS; s++)
        if (uint32_t h = plat::rd_u32(unit, chr_equip_slot_off(unit, s))) soubi_unequip(unit, h);
    for (uint32_t e = 0; e < CHR::SKILLSET_SLOTS; e++) plat::wr_u32(unit, chr_skillset_entry_off(unit, e), 0);
    // Copies the selected entry after the entries are zeroed, so the selection does not keep a
    // skill that was just removed.
    plat::wr_u32(unit, CHR::OFF_SEL_SKILL, plat::rd_u32(unit, chr_skillset_entry_off(unit, chr_sel_entry(unit))));
    // The recomputation comes last, so that it sees the unit without its gear and skills.
    chr_recalc_heal(unit);
    btl_stats_recompute(unit);
}

void chr_starting_gear(uint8_t* unit) {
    // The mark at the end is set even when nothing was given, so a unit gets one chance only,
    // whatever its kind or the difficulty.
    if (!unit || unit[CHR::OFF_GEAR_GIVEN]) return;
    int32_t kind = plat::rd_i32(unit, CHR::OFF_KIND);
    if (!diff_is_hard_any() && kind_is_human(kind)) {
        // Without a world the level is 0, which leads to the kind's own start items instead of
        // shop gear.
        int64_t level = sys_para ? plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL) : 0;
        if (level >= 2) {
            // The shop level is held to 1000, so an adventure level of 5000 asks for the same gear
            // as 1000.
            int64_t shop_level = level < 1000 ? level : 1000;
            for (uint32_t slot = 0; slot < 4; slot++)
                give(unit, kind, shop_best_equip(kind, static_cast<int32_t>(slot), shop_level), slot);
        } else if (const uint8_t* kd = kind_data_get(kind)) {
            for (uint32_t e = 0; e < KIND::START_ITEM_COUNT; e++)
                give(unit, kind, plat::rd_u16(kd, KIND::OFF_START_ITEMS + 2 * e), e);
        }
    }
    unit[CHR::OFF_GEAR_GIVEN] = 1;
}
