/*
 * Moves goods between the bag and the shop and settles the gold for each unit. One filter decides
 * what may be sold; the collector runs it over the unworn instances and then the stacks, and a
 * sale of unforged equipment calls the collector again to pick the pieces that go. The lock list
 * keeps instance handles out of that collection, so changing locks between showing a list and
 * selling from it changes which pieces are gathered. A purchase starts from a lineup handle, which
 * is resolved to an item id before anything is changed.
 */
#include "castle/shop_sell.hpp"

#include <vector>

#include "castle/shop_stock.hpp"
#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/play_stats.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr int32_t kIconNeverSold = 41;
constexpr int32_t kPlaceholder = 2399;
constexpr int32_t kGatherMax = 110;

uint32_t sell_locks[kShopSellLocks];
int32_t sell_lock_count = 0;

// The any mark, 54, becomes 0 because shop_sell_filter reads 0 as no restriction; passed through
// unchanged, it would demand icon category 54.
int32_t filter_mark(int32_t mark) {
    return mark == kShopMarkAny ? 0 : mark;
}

} // namespace

int32_t shop_sell_filter(const uint8_t* inst, int32_t category, int32_t mark) {
    if (!inst || plat::rd_u32(inst, IINST::OFF_HANDLE) == 0) return 0;
    const int32_t id = inst_item_id(inst);
    const uint8_t* item = item_data_get(id);
    if (!item) return 0;
    const int32_t type = item[ITEMD::OFF_TYPE];
    // Materials also pass under the counted category, so that one tab shows both types; a material
    // category still matches materials alone.
    if (category != kShopCategoryAll && type != category &&
        !(category == ITEMD::TYPE_COUNTED && type == ITEMD::TYPE_MATERIAL))
        return 0;
    const int32_t icon = item_icon_category(id);
    if (mark != 0 && icon != mark) return 0;
    return icon != kIconNeverSold ? 1 : 0;
}

void shop_sell_lock_clear() {
    sell_lock_count = 0;
}
// The list holds 32: a further lock is dropped rather than written past it.
void shop_sell_lock_add(uint32_t handle) {
    if (sell_lock_count < kShopSellLocks) sell_locks[sell_lock_count++] = handle;
}
int32_t shop_sell_is_locked(uint32_t handle) {
    for (int32_t i = 0; i < sell_lock_count; i++)
        if (sell_locks[i] == handle) return 1;
    return 0;
}

int32_t shop_sell_list_collect(int32_t category, int32_t mark, uint32_t* out) {
    if (!sys_para) return 0;
    const int32_t m = filter_mark(mark);
    int32_t n = 0;
    for (uint32_t i = 0; i < SP::INST_STORE_COUNT && n < kShopSellMax; i++) {
        const uint8_t* r = sys_para + SP::OFF_INST_STORE + i * IINST::SIZE;
        const uint32_t handle = plat::rd_u32(r, IINST::OFF_HANDLE);
        if (handle == 0 || plat::rd_u16(r, IINST::OFF_WEARER) != 0) continue;
        if (!shop_sell_filter(r, category, m) || shop_sell_is_locked(handle)) continue;
        out[n++] = handle;
    }
    for (int32_t id = 1; id < static_cast<int32_t>(SP::ITEM_IDS) && n < kShopSellMax; id++) {
        // Stacks are not compared with the locks. Each id yields one handle however many units it
        // holds, so the quantity is left to the sale.
        if (id == kPlaceholder || bag_stack_count(id) == 0 || item_is_type7(id)) continue;
        const uint32_t handle = bag_handle_stack(id);
        if (shop_sell_filter(bag_handle_resolve(handle), category, m)) out[n++] = handle;
    }
    return n;
}

void shop_sell_execute(uint32_t handle, int32_t quantity, int64_t value, int32_t category, int32_t mark) {
    const uint8_t* rec = bag_handle_resolve(handle);
    if (!rec || quantity <= 0) return;
    const int32_t id = inst_item_id(rec);
    if (handle_kind(handle) == 9) {
        for (int32_t i = 0; i < quantity; i++) {
            gold_add(value);
            bag_remove(handle);
        }
        return;
    }
    // A forged piece is sold by its own handle and ends the sale, whatever the quantity, because
    // another piece of the same id would not be its equal.
    if (rec[IINST::OFF_FORGE_COUNT] != 0) {
        gold_add(value);
        bag_discard(handle);
        return;
    }
    std::vector<uint32_t> all(kShopSellMax);
    const int32_t n = shop_sell_list_collect(category, mark, all.data());
    uint32_t same[kGatherMax];
    int32_t count = 0;
    for (int32_t i = 0; i < n && count < kGatherMax; i++) {
        if (handle_kind(all[i]) != handle_kind(handle)) continue;
        const uint8_t* r = bag_handle_resolve(all[i]);
        if (r && inst_item_id(r) == id && r[IINST::OFF_FORGE_COUNT] == 0) same[count++] = all[i];
    }
    // Walks back from the end of the gathered pieces: with 5 gathered and a quantity of 2, entries
    // 4 and 3 are sold. The i >= 0 test ends the sale early when fewer were gathered than asked
    // for.
    for (int32_t i = count - 1; i >= 0 && i >= count - quantity; i--) {
        gold_add(value);
        bag_discard(same[i]);
    }
}

int32_t shop_buy_execute(uint32_t handle, int32_t quantity, int64_t price) {
    const int32_t id = shop_entry_item(handle);
    if (id <= 0) return 0;
    cur_item_handle = handle;
    bag_mark_obtained_cur();
    // Holds the price of one unit, not of the whole order, since stat_shop_total_add runs once per
    // unit bought.
    shop_purchase_total = price;
    int32_t bought = 0;
    for (int32_t i = 0; i < quantity; i++) {
        // A unit that finds no room is skipped without ending the loop, so the result can be lower
        // than quantity and callers must use it.
        if (!bag_has_room_shop()) continue;
        // Only what reaches the bag is paid for.
        if (!bag_add(id)) continue;
        gold_sub(price);
        stat_shop_total_add();
        bought++;
    }
    return bought;
}
