// The effective parameters of items and instances, item classes, prices, icons and sort keys.
#include <algorithm>
#include <cstring>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/item_param_detail.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "platform/bytes.hpp"

namespace {

// Building an instance starts from its item's parameters and so overwrites by_item as well. A
// pointer from item_param_of_kind must not be used after an instance has been built.
ITEM_PARAM by_item, by_inst;

// The position in this table is the slot number that item_base_of_slot takes.
constexpr int32_t kBaseItems[4] = {577, 1074, 1185, 1424};

// Callers add in 64 bits and clamp here, because overflow of a signed 32-bit sum is undefined.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Feature skill ids that add to a shown value once active: the stat, and whether it is the second value.
struct FeatureStat {
    int16_t skill;
    int8_t stat;
    bool second;
};
constexpr FeatureStat kFeatureStats[] = {
    {1056, 11, false}, {1057, 12, false}, {1068, 14, false}, {1069, 17, false}, {1070, 18, false}, {1071, 10, false},
    {1072, 22, false}, {1073, 24, false}, {1074, 21, false}, {1076, 15, false}, {1077, 26, false}, {1078, 29, false},
    {1058, 2, true},   {1059, 4, true},   {1060, 5, true},   {1061, 0, true},   {1062, 1, true},   {1063, 3, true},
    {1064, 6, true},   {1065, 8, true},   {1066, 7, true},   {1067, 9, true}};

// Gives the record and its finished parameters together. When the handle does not resolve, both
// are null, so callers test the result before they touch p.
const uint8_t* item_of(uint32_t handle, ITEM_PARAM** p) {
    const uint8_t* r = bag_handle_resolve(handle);
    *p = r ? item_param_of_inst(handle, 0) : nullptr;
    return r;
}

} // namespace

// Reads the low 12 bits as a signed number: 0x7FF is 2047, 0x800 is -2048 and 0xFFF is -1. Higher
// bits are shifted out, so callers need not mask them.
int32_t sign12(uint32_t bits) {
    return static_cast<int32_t>(bits << 20) >> 20;
}

// Needs the forge base, cap and points to be set already. With base 100 and cap 400 the thresholds
// are 190, 280 and 370, so 280 points give two stars. A cap of 900 counts as 500. When cap and
// base are equal, all three thresholds equal the base.
void item_param_stars(ITEM_PARAM* p) {
    int64_t cap = std::min<int64_t>(p->v[IP::FORGE_CAP], 500);
    int64_t base = p->v[IP::FORGE_BASE];
    int64_t d = cap - base;
    p->v[IP::THRESHOLDS + 0] = clamp32(base + d * 30 / 100);
    p->v[IP::THRESHOLDS + 1] = clamp32(base + d * 60 / 100);
    p->v[IP::THRESHOLDS + 2] = clamp32(base + d * 90 / 100);
    int32_t rank = 0;
    for (int i = 0; i < 3; i++)
        if (p->v[IP::FORGE_POINTS] >= p->v[IP::THRESHOLDS + i]) rank++;
    p->v[IP::STAR_RANK] = rank;
}

void item_param_show_plain(ITEM_PARAM* p) {
    std::memcpy(&p->v[IP::SHOWN_BONUS], &p->v[IP::BONUS], sizeof(int32_t) * kStatIds);
    std::memcpy(&p->v[IP::SHOWN_SECOND], &p->v[IP::SECOND], sizeof(int32_t) * kStatIds);
}

// The stars come first because they decide how many features are active. The plain copy then
// resets the shown values, so a repeated call does not add the features twice. Features change
// only the shown copies, never the bonus values themselves.
void item_param_finish(ITEM_PARAM* p) {
    item_param_stars(p);
    item_param_show_plain(p);
    // Features open in their stored order: with two stars the first two count and the third does
    // not.
    for (int e = 0; e < p->v[IP::STAR_RANK] && e < 3; e++) {
        int32_t skill = p->v[IP::FEATURES + 3 * e];
        int32_t amount = p->v[IP::FEATURES + 3 * e + 1];
        for (const FeatureStat& f : kFeatureStats) {
            if (f.skill != skill) continue;
            int32_t& shown = p->v[(f.second ? IP::SHOWN_SECOND : IP::SHOWN_BONUS) + f.stat];
            shown = clamp32(static_cast<int64_t>(shown) + amount);
        }
    }
}

ITEM_PARAM* item_param_of_kind(int32_t item_id) {
    ITEM_PARAM* p = &by_item;
    std::memset(p, 0, sizeof(*p));
    const uint8_t* r = item_data_get(item_id);
    if (!r) return p;
    for (int k = 0; k < kStatIds; k++) {
        int32_t plus = static_cast<int16_t>(plat::rd_u16(r, ITEMD::OFF_STAT_BONUS + 2 * k));
        int32_t minus = static_cast<int16_t>(plat::rd_u16(r, ITEMD::OFF_STAT_REDUCE + 2 * k));
        // Bonus and reduction are stored apart and joined here: a bonus of 12 with a reduction of
        // 5 gives 7.
        p->v[IP::BONUS + k] = plus - minus;
        p->v[IP::SECOND + k] = static_cast<int16_t>(plat::rd_u16(r, ITEMD::OFF_STAT_SECOND + 2 * k));
    }
    for (uint32_t e = 0; e < ITEMD::FEATURE_PAIRS; e++) {
        p->v[IP::FEATURES + 3 * e] = plat::rd_i32(r, ITEMD::OFF_FEATURES + 8 * e);
        p->v[IP::FEATURES + 3 * e + 1] = plat::rd_i32(r, ITEMD::OFF_FEATURES + 8 * e + 4);
    }
    // An item without an instance stands at its base points; an instance adds its own points on
    // top later.
    p->v[IP::FORGE_BASE] = p->v[IP::FORGE_POINTS] = plat::rd_i32(r, ITEMD::OFF_FORGE_BASE);
    p->v[IP::FORGE_CAP] = plat::rd_i32(r, ITEMD::OFF_FORGE_CAP);
    p->v[IP::EVASION] = static_cast<int8_t>(r[ITEMD::OFF_EVASION]);
    p->v[IP::SPELL_IMMUNE] = static_cast<int8_t>(r[ITEMD::OFF_SPELL_IMMUNE]);
    p->v[IP::SPELL_REFLECT] = static_cast<int8_t>(r[ITEMD::OFF_SPELL_REFLECT]);
    p->v[IP::SPECIAL_FEATURE] = r[ITEMD::OFF_SPECIAL_FEATURE];
    for (uint32_t g = 0; g < ITEMD::RESIST_GROUPS; g++) {
        int32_t v = static_cast<int8_t>(r[ITEMD::OFF_RESIST + g]);
        // 35 groups feed lists of 32: the lists stop when full.
        int32_t& n = p->v[v > 0 ? IP::RESIST_COUNT : IP::WEAK_COUNT];
        // A value of 0 belongs to neither list. Here n refers to the count inside the block, so
        // raising it below also updates the stored count.
        if (v == 0 || n >= IP::LIST_MAX) continue;
        p->v[(v > 0 ? IP::RESIST_IDS : IP::WEAK_IDS) + n] = static_cast<int32_t>(g);
        // Weaknesses are stored as positive amounts: -20 becomes 20 in the weak list.
        p->v[(v > 0 ? IP::RESIST_VALS : IP::WEAK_VALS) + n] = v > 0 ? v : -v;
        n++;
    }
    item_param_finish(p);
    return p;
}

ITEM_PARAM* item_param_of_inst(uint32_t handle, int32_t describe) {
    return item_param_of_record(bag_handle_resolve(handle), describe);
}

// Layers the instance over its item: first the item's parameters, then own stats that replace
// them, then enhancement entries that add to them, and last the forging points. The stars must
// wait until both cap and points are final.
ITEM_PARAM* item_param_of_record(const uint8_t* inst, int32_t describe) {
    if (!inst) {
        std::memset(&by_inst, 0, sizeof(by_inst));
        return &by_inst;
    }
    by_inst = *item_param_of_kind(inst_item_id(inst));
    ITEM_PARAM* p = &by_inst;
    uint16_t forge = plat::rd_u16(inst, IINST::OFF_FORGE);
    uint16_t capword = plat::rd_u16(inst, IINST::OFF_CAP_COUNT);
    if (forge & IINST::FORGE_OWN_STATS_FLAG) {
        p->v[IP::FORGE_CAP] = capword & IINST::OWN_CAP_MASK;
        // One fill clears both ranges because the second values directly follow the bonuses.
        std::fill(&p->v[IP::BONUS], &p->v[IP::SECOND + kStatIds], 0);
        for (int e = 0; e < 3; e++) {
            // Each word holds a stat id in the low 8 bits, then two signed 12-bit values.
            // 0x00503202 sets stat 2 to a bonus of 50 and a second value of 5.
            uint32_t w = plat::rd_u32(inst, IINST::OFF_OWN_STATS + 4 * e);
            uint32_t stat = w & 0xFF;
            if (stat >= static_cast<uint32_t>(kStatIds)) continue;
            p->v[IP::BONUS + stat] = sign12(w >> 8);
            p->v[IP::SECOND + stat] = sign12(w >> 20);
        }
    }
    // The 4-bit count can say up to 15, but the record has room for only 11 entries.
    uint32_t n = std::min<uint32_t>((capword & IINST::ENTRY_COUNT_MASK) >> IINST::ENTRY_COUNT_SHIFT, IINST::ENTRY_MAX);
    for (uint32_t i = 0; i < n; i++) {
        uint32_t w = plat::rd_u32(inst, IINST::OFF_ENTRIES + 4 * i);
        // The stat id takes 6 bits here, not 8 as in the own stats. Several entries for one stat
        // add up.
        uint32_t stat = w & 0x3F;
        if (stat >= static_cast<uint32_t>(kStatIds)) continue;
        p->v[IP::BONUS + stat] = clamp32(static_cast<int64_t>(p->v[IP::BONUS + stat]) + sign12(w >> 8));
        p->v[IP::SECOND + stat] = clamp32(static_cast<int64_t>(p->v[IP::SECOND + stat]) + sign12(w >> 20));
    }
    p->v[IP::FORGE_POINTS] = clamp32(static_cast<int64_t>(p->v[IP::FORGE_POINTS]) + (forge & IINST::FORGE_POINTS_MASK));
    item_param_stars(p);
    p->v[IP::FORGE_COUNT] = inst[IINST::OFF_FORGE_COUNT];
    // With describe set, the shown values leave out the active features; the stars are still
    // filled in by the call above.
    if (describe == 0)
        item_param_finish(p);
    else
        item_param_show_plain(p);
    return p;
}

ITEM_PARAM* item_param_of_inst_fwd(uint32_t handle) {
    return item_param_of_inst(handle, 0);
}

// Only features opened by the stars count, so the same item can give a different answer after
// forging.
int32_t item_feature_count(uint32_t handle, int32_t feature_id) {
    ITEM_PARAM* p;
    if (!item_of(handle, &p)) return 0;
    int32_t n = 0;
    for (int e = 0; e < p->v[IP::STAR_RANK] && e < 3; e++)
        if (p->v[IP::FEATURES + 3 * e] == feature_id) n++;
    return n;
}

int32_t item_feature_sum(uint32_t handle, int32_t feature_id) {
    ITEM_PARAM* p;
    if (!item_of(handle, &p)) return 0;
    int64_t sum = 0;
    for (int e = 0; e < p->v[IP::STAR_RANK] && e < 3; e++) {
        if (p->v[IP::FEATURES + 3 * e] != feature_id) continue;
        int32_t amount = p->v[IP::FEATURES + 3 * e + 1];
        // A feature stored without an amount counts as 1, so amounts of 0 and 5 sum to 6.
        sum += amount == 0 ? 1 : amount;
    }
    return clamp32(sum);
}

// Slots whose handle does not resolve add nothing. Each slot that does resolve rebuilds by_inst,
// so parameters obtained earlier are lost.
int32_t soubi_feature_count(const uint8_t* unit, int32_t feature_id) {
    if (!unit) return 0;
    int32_t n = 0;
    for (uint32_t s = 0; s < 28; s++)
        n += item_feature_count(plat::rd_u32(unit, chr_equip_slot_off(unit, s)), feature_id);
    return n;
}

int32_t soubi_feature_sum(const uint8_t* unit, int32_t feature_id) {
    if (!unit) return 0;
    int64_t n = 0;
    for (uint32_t s = 0; s < 28; s++)
        n += item_feature_sum(plat::rd_u32(unit, chr_equip_slot_off(unit, s)), feature_id);
    return clamp32(n);
}

int32_t item_forge_value(uint32_t handle) {
    ITEM_PARAM* p;
    return item_of(handle, &p) ? p->v[IP::FORGE_POINTS] : 0;
}

int32_t item_forge_base(int32_t item_id) {
    const uint8_t* r = item_id == 0 ? nullptr : item_data_get(item_id);
    return r ? plat::rd_i32(r, ITEMD::OFF_FORGE_BASE) : 0;
}
int32_t item_forge_cap(int32_t item_id) {
    const uint8_t* r = item_id == 0 ? nullptr : item_data_get(item_id);
    return r ? plat::rd_i32(r, ITEMD::OFF_FORGE_CAP) : 0;
}

// Maps a list position to a stat id; -1 marks a position without a stat or one out of range.
// Position 10 gives stat 12 and position 13 gives -1.
int32_t item_stat_order(int32_t i) {
    constexpr int8_t kOrder[30] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  12, 13, 14, -1, 10,
                                   11, -1, 15, 16, 20, 21, 22, 23, 24, 25, 26, 27, 28, -1, 29};
    return i >= 0 && i < 30 ? kOrder[i] : -1;
}

// This order starts with an empty position, so position 1 gives stat 0, and it leaves out stat 26.
int32_t item_stat_order1(int32_t i) {
    constexpr int8_t kOrder[30] = {-1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  12, 13, 14, 10,
                                   11, -1, 15, 16, 20, 21, 22, 23, 24, 25, 27, 28, 29, -1, -1};
    return i >= 0 && i < 30 ? kOrder[i] : -1;
}

// Related categories share their lowest number: 3 becomes 2, 6 becomes 5 and 13 becomes 12. Id 0
// and unknown items give 46.
int32_t item_weapon_category(int32_t item_id) {
    const uint8_t* r = item_id == 0 ? nullptr : item_data_get(item_id);
    if (!r) return 46;
    int32_t c = r[ITEMD::OFF_CATEGORY];
    if (c >= 2 && c <= 4) return 2;
    if (c == 5 || c == 6) return 5;
    if (c == 12 || c == 13) return 12;
    return c;
}

int32_t item_icon_category(int32_t item_id) {
    // The weapon groups merge as for the weapon category; the icons merge a few groups more.
    int32_t c = item_weapon_category(item_id);
    if (c >= 24 && c <= 26) return 24;
    if ((c >= 30 && c <= 32) || c == 45) return 30;
    if (c >= 36 && c <= 38) return 36;
    return c;
}

int32_t item_equip_slot(int32_t item_id) {
    const uint8_t* r = item_data_get(item_id);
    int32_t t = r ? r[ITEMD::OFF_TYPE] : 0;
    // Types 1 to 5 become slots 0 to 4; 20 means no equipment slot, also for an unknown item.
    return t >= 1 && t <= 5 ? t - 1 : 20;
}

int32_t item_rank_band(int32_t item_id) {
    const uint8_t* r = item_data_get(item_id);
    return r ? r[ITEMD::OFF_RANK_BAND] : 0;
}

int32_t item_sell_price(int32_t item_id) {
    const uint8_t* r = item_data_get(item_id);
    if (!r || r[ITEMD::OFF_TYPE] == ITEMD::TYPE_KEY) return 0;
    int32_t sell = plat::rd_i32(r, ITEMD::OFF_SELL_PRICE);
    if (sell != 0) return sell;
    // Without a stored price, half the buying price applies, rounded down but at least 1: 25 gives
    // 12, and 1 gives 1.
    return std::max(plat::rd_i32(r, ITEMD::OFF_BUY_PRICE) / 2, 1);
}

int32_t item_buy_price(int32_t item_id) {
    const uint8_t* r = item_data_get(item_id);
    if (!r) return 0;
    int64_t buy = plat::rd_i32(r, ITEMD::OFF_BUY_PRICE);
    // The reverse fallback takes twice the selling price, so 40 gives 80, or 800 in icon category
    // 42. The 64-bit sum is clamped at the end.
    if (buy == 0) buy = std::max<int64_t>(2LL * plat::rd_i32(r, ITEMD::OFF_SELL_PRICE), 1);
    if (item_icon_category(item_id) == 42) buy *= 10;
    return clamp32(buy);
}

uint32_t item_list_value(int32_t item_id) {
    const uint8_t* r = item_data_get(item_id);
    if (!r) return 0;
    uint32_t v = plat::rd_u16(r, ITEMD::OFF_LIST_VALUE);
    return v ? v : plat::rd_u16(r, ITEMD::OFF_LIST_VALUE_FALLBACK);
}

// A slot number outside 0 to 6 goes straight to the fallback value. A result of 0 means neither
// value is set, which the list sorting treats as no value.
uint32_t item_list_value_slot(int32_t item_id, int32_t n) {
    const uint8_t* r = item_data_get(item_id);
    if (!r) return 0;
    uint32_t v = n >= 0 && n < 7 ? plat::rd_u16(r, ITEMD::OFF_LIST_VALUE_SLOT + 2 * n) : 0;
    return v ? v : plat::rd_u16(r, ITEMD::OFF_LIST_VALUE_FALLBACK);
}

bool item_is_base(int32_t item_id) {
    return std::find(kBaseItems, kBaseItems + 4, item_id) != kBaseItems + 4;
}

int32_t item_base_of_slot(int32_t slot) {
    return slot >= 0 && slot < 4 ? kBaseItems[slot] : 0;
}

bool item_is_stat_up(int32_t item_id) {
    return (item_id >= 1856 && item_id <= 1879) || item_id == 1902 || item_id == 1961 || item_id == 1962;
}

namespace {

// Weapons and slots 1 to 3 are judged by the bonuses in p, so enhancements count but active
// features do not. Accessories and other items are read from the item record, so nothing on the
// instance changes their result.
int32_t best_of(int32_t item_id, const ITEM_PARAM* p) {
    const uint8_t* r = item_data_get(item_id);
    if (!r) return 0;
    switch (item_equip_slot(item_id)) {
    case 0:
        return std::max({p->v[IP::BONUS + 2], p->v[IP::BONUS + 4], p->v[IP::BONUS + 5]});
    case 1:
    case 2:
    case 3:
        return std::max(p->v[IP::BONUS + 3], p->v[IP::BONUS + 6]);
    case 4: {
        int32_t best = 0;
        for (uint32_t i = 0; i < ITEMD::ACCESSORY_VALUE_COUNT; i++) {
            int32_t v = static_cast<int16_t>(plat::rd_u16(r, ITEMD::OFF_ACCESSORY_VALUES + 2 * i));
            // Negative values are passed over, so an accessory without a positive value gives 0.
            if (v >= 1) best = std::max(best, v);
        }
        return best;
    }
    default:
        return static_cast<int16_t>(plat::rd_u16(r, ITEMD::OFF_DEFAULT_STRENGTH));
    }
}

} // namespace

int32_t item_best_stat(uint32_t handle) {
    ITEM_PARAM* p;
    const uint8_t* inst = item_of(handle, &p);
    return inst ? best_of(inst_item_id(inst), p) : 0;
}

int32_t item_best_stat_of_record(const uint8_t* inst) {
    return inst ? best_of(inst_item_id(inst), item_param_of_record(inst, 0)) : 0;
}

// Judges an item id without an instance, so no enhancements enter the result; it rebuilds by_item.
int32_t item_stat_summary(int32_t item_id) {
    return best_of(item_id, item_param_of_kind(item_id));
}
