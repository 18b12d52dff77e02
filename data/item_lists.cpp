/*
 * Turns a flat list of bag handles into grouped rows, then into a sorted list, and separately
 * picks the strongest shop item for a unit kind. The list work runs in two stages over the shared
 * vitem_list: building stores handles and rows, and sorting reads them to fill the sorted part, so
 * a build must come first. Sorting can be repeated with another mode without a new build. Both
 * stages first index the instance store, so that each handle of kind 4 finds its record in one
 * step.
 */
#include "data/item_lists.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/sort_buf.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/item_lists.hpp"
#include "shell/common/log.hpp"

ITEM_VIEW_LIST vitem_list;

namespace {

// Stacks first, then instances, then kind 11; kinds 3 and 5-8 never resolve.
constexpr int32_t kPassKinds[] = {9, 5, 6, 7, 8, 3, 4, 11};
constexpr int32_t kKindStack = 9;
constexpr int32_t kTakeOff = 2399;
// Larger than any list value, since those are read as 16-bit numbers, so items without a value
// come last in the ascending modes.
constexpr int64_t kNoValue = 99999;
constexpr int32_t kSlots = 5;

// The modes that list the smallest key first.
bool ascending(int32_t mode) {
    return mode == 4 || mode == 7 || mode == 8 || (mode >= 10 && mode <= 15);
}

// Modes 10 to 14 stand for slots 0 to 4. In mode 12 an item of slot 0 gets kNoValue, while items
// of slot 2 and items outside the equipment slots (slot 20) keep their own value.
int64_t slot_value(int32_t id, int32_t mode) {
    const int32_t n = mode - 10;
    const int32_t slot = item_equip_slot(id);
    const bool other = n == 4 ? slot >= 0 && slot <= 3 : slot >= 0 && slot < kSlots && slot != n;
    const int64_t v = item_list_value_slot(id, n);
    return other || v == 0 ? kNoValue : v;
}

// Modes 4 and 17 pack two keys into one number, the id breaking ties: category 5 with id 300 gives
// 100300. The 64-bit arithmetic matters in mode 17, where a price of 300000 already gives more
// than 32 bits hold.
int64_t sort_key(int32_t mode, const uint8_t* rec, int32_t id, int32_t row) {
    switch (mode) {
    case 4:
        return int64_t{item_weapon_category(id)} * 20000 + id;
    case 7:
        return row;
    case 8:
        return item_list_value_slot(id, 0);
    case 9:
        return 0;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return slot_value(id, mode);
    case 15: {
        const int64_t v = item_list_value(id);
        return v == 0 ? kNoValue : v;
    }
    case 16:
        return item_buy_price(id);
    case 17:
        return int64_t{item_sell_price(id)} * 10000 + id;
    default:
        return item_best_stat_of_record(rec);
    }
}

// The store's records by the low word of their handles, made once per build: grouping a full bag would otherwise
// search the store once for every handle. The first record of a low word wins, as in the bag's own look-up.
constexpr uint32_t kHandleLows = 0x10000;
const uint8_t* store_recs[kHandleLows];
// An entry counts only while its stamp equals the current generation, so raising the generation
// empties the whole table without clearing it.
uint32_t store_stamp[kHandleLows];
uint32_t store_generation = 0;

void index_store() {
    store_generation++;
    if (!sys_para) return;
    for (uint32_t i = 0; i < SP::INST_STORE_COUNT; i++) {
        const uint8_t* r = sys_para + SP::OFF_INST_STORE + i * IINST::SIZE;
        const uint16_t low = plat::rd_u16(r, IINST::OFF_HANDLE);
        if (store_stamp[low] == store_generation) continue;
        store_stamp[low] = store_generation;
        store_recs[low] = r;
    }
}

// Only kind 4 goes through the index, which must be current; other kinds, or a missing sys_para,
// use the bag's look-up.
const uint8_t* resolve(uint32_t handle) {
    if (!sys_para || handle_kind(handle) != 4) return bag_handle_resolve(handle);
    const uint16_t low = static_cast<uint16_t>(handle);
    return store_stamp[low] == store_generation ? store_recs[low] : nullptr;
}

// The group of each item id in the pass under way (by the id's low word), found in one step.
int32_t group_of[kHandleLows];
uint32_t group_stamp[kHandleLows];
uint32_t group_generation = 0;

// One pass over the handles of one kind: forged instances a row each, then one row per item id in the order the
// ids were first met.
void build_pass(int32_t kind) {
    // A handle has one kind and gives at most one row, so neither this array nor the list's rows
    // can outgrow kItemViewMax.
    static ITEM_VIEW_ROW groups[kItemViewMax];
    int32_t group_count = 0;
    group_generation++;
    for (int32_t i = 0; i < vitem_list.handle_count; i++) {
        const uint32_t handle = vitem_list.handles[i];
        if (handle_kind(handle) != kind) continue;
        const uint8_t* rec = resolve(handle);
        if (!rec) continue;
        const int32_t id = inst_item_id(rec);
        // Forged instances are written out at once and so stand before the grouped rows of their
        // kind.
        if (rec[IINST::OFF_FORGE_COUNT] != 0) {
            vitem_list.rows[vitem_list.row_count++] = ITEM_VIEW_ROW{i, 1};
            continue;
        }
        const uint16_t key = static_cast<uint16_t>(id);
        if (group_stamp[key] != group_generation) {
            group_stamp[key] = group_generation;
            group_of[key] = group_count;
            groups[group_count++] = ITEM_VIEW_ROW{i, 0};
        }
        const int32_t g = group_of[key];
        // The row keeps its first position but points to the last handle met. Unforged handles
        // with ids 7, 9, 7 give a row for id 7 with index 2 and count 2, then one for id 9 with
        // index 1.
        groups[g].index = i;
        // A stack's amount comes from the bag, while instances are counted handle by handle. The
        // clamp keeps a large stack from wrapping in the 16-bit field.
        const int32_t count = kind == kKindStack ? bag_count_of(id) : groups[g].count + 1;
        groups[g].count = static_cast<uint16_t>(std::clamp(count, 0, 0xFFFF));
    }
    for (int32_t g = 0; g < group_count; g++) vitem_list.rows[vitem_list.row_count++] = groups[g];
}

} // namespace

void vitem_list_build(const uint32_t* handles, int32_t n) {
    ConsolePrintf("vitem a\n");
    vitem_list.handle_count = std::clamp(n, 0, kItemViewMax);
    vitem_list.row_count = 0;
    vitem_list.sorted_count = 0;
    if (vitem_list.handle_count > 0)
        std::memcpy(vitem_list.handles, handles, sizeof(uint32_t) * static_cast<size_t>(vitem_list.handle_count));
    index_store();
    for (int32_t kind : kPassKinds) build_pass(kind);
}

void vitem_list_sort(int32_t mode) {
    // The store may have changed since the rows were built; each row then finds its record in one step.
    index_store();
    sort_buf_reset();
    bool take_off = false;
    uint32_t take_off_handle = 0;
    for (int32_t r = 0; r < vitem_list.row_count; r++) {
        const ITEM_VIEW_ROW& row = vitem_list.rows[r];
        const uint32_t handle = vitem_list.handles[row.index];
        const uint8_t* rec = resolve(handle);
        if (!rec) continue;
        const int32_t id = inst_item_id(rec);
        // The take-off entry bypasses the sort, so it leads the list in every mode, once at most.
        if (id == kTakeOff) {
            take_off = true;
            take_off_handle = handle;
            continue;
        }
        if (plat::rd_u16(rec, IINST::OFF_WEARER) != 0) continue;
        sort_buf_add2(handle, static_cast<int32_t>(handle), sort_key(mode, rec, id, r), row.count);
    }
    sort_buf_sort();
    int32_t out = 0;
    if (take_off) vitem_list.sorted[out++] = ITEM_VIEW_SORTED{take_off_handle, 1};
    const int32_t n = sort_buf_count();
    for (int32_t i = 0; i < n; i++) {
        // The buffer is read from its far end for ascending modes: with three entries, 2, 1, 0.
        const SORT_ENTRY* e = sort_buf_nth(ascending(mode) ? n - 1 - i : i);
        if (!e) break;
        vitem_list.sorted[out++] = ITEM_VIEW_SORTED{static_cast<uint32_t>(e->value), static_cast<uint16_t>(e->value2)};
    }
    vitem_list.sorted_count = out;
}

// The shop number is one more than the count of bounds at or below the level: level 3 gives 1,
// level 4 gives 2, level 15 gives 4, and 88 or more gives 12. An unknown group has no categories
// and returns 0.
int32_t shop_best_equip(int32_t kind, int32_t group, int64_t level) {
    constexpr int64_t kLevelBounds[] = {4, 11, 15, 20, 26, 33, 44, 55, 66, 77, 88};
    const int32_t shop =
        1 + static_cast<int32_t>(std::upper_bound(std::begin(kLevelBounds), std::end(kLevelBounds), level) -
                                 std::begin(kLevelBounds));
    int32_t categories[5] = {};
    int32_t category_count = 0;
    if (group == 0) {
        const uint8_t* kd = kind_data_get(kind);
        if (!kd) return 0;
        categories[category_count++] = kd[KIND::OFF_SHOP_WEAPON_CATEGORY];
    } else if (group == 1) {
        for (int32_t c = 20; c <= 24; c++) categories[category_count++] = c;
    } else if (group == 2) {
        for (int32_t c = 29; c <= 30; c++) categories[category_count++] = c;
    } else if (group == 3) {
        for (int32_t c = 33; c <= 36; c++) categories[category_count++] = c;
    }
    int32_t best = 0, best_strength = 0;
    for (int32_t c = 0; c < category_count; c++) {
        item_list_collect(-1, 1, shop, -1, categories[c], 0);
        for (int32_t i = 0; i < item_cand.count; i++) {
            const int32_t id = item_cand.ids[i];
            if (!chr_can_equip(nullptr, kind, id)) continue;
            const uint8_t* item = item_data_get(id);
            const int32_t strength =
                item ? static_cast<int16_t>(plat::rd_u16(item, ITEMD::OFF_STAT_BONUS + 2 * (group == 0 ? 2 : 3))) : 0;
            // Strength is stat 2 for group 0 and stat 3 otherwise. Ties keep the item met first,
            // and an item with no positive strength is never chosen.
            if (strength > best_strength) best = id, best_strength = strength;
        }
    }
    return best;
}
