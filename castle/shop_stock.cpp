/*
 * Fills one shared lineup buffer, either with the goods of the current shop level or with the item
 * kinds obtained, and produces filtered and sorted handle lists from it. Records and prices are
 * parallel arrays, and a handle carries its entry's index, so rebuilding the lineup makes older
 * handles name other entries or none. The level is computed separately and must be refreshed
 * before a build for new upgrades to count. The sorts move handle and price pairs through the
 * shared sort buffer and leave the lineup itself untouched.
 */
#include "castle/shop_stock.hpp"

#include <cstring>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/sort_buf.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "shell/common/numbers.hpp"

uint8_t shop_lineup[kShopLineupMax * 68];
uint32_t shop_lineup_price[kShopLineupMax];
int32_t shop_lineup_count = 0;
int32_t shop_level_cur = 1;
int64_t shop_purchase_total = 0;

const char* const shop_list_name_tbl[kShopListNames] = {
    "店１",   "店２",           "店３",           "店４",         "店５",         "店６",
    "店７",   "店８",           "店９",           "店１０",       "店１１",       "店１２",
    "店１３", "アクセドロップ", "オーブドロップ", "素材オンリー", "素材ドロップ", "ドロップオンリー",
    "唯一品", "レアドロップ",   "錬金オンリー",
};

namespace {

constexpr int32_t kUpgradeFirst = 2338, kUpgradeLast = 2353;
constexpr int32_t kIconNeverListed = 41;
// Multipliers that pack a main key and an item id into one number. The id must stay below the
// multiplier, or it would spill into the main key and upset the order.
constexpr int64_t kPriceKey = 10000, kCategoryKey = 100000;

int32_t type_of(int32_t id) {
    const uint8_t* r = item_data_get(id);
    return r ? r[ITEMD::OFF_TYPE] : 0;
}

void lineup_add(int32_t id, uint32_t price) {
    // Once 1,024 entries are in, further ones are dropped. As the shop build starts with the
    // highest list, entries of the lowest lists are the first to be left out.
    if (shop_lineup_count >= static_cast<int32_t>(kShopLineupMax)) return;
    const uint32_t index = static_cast<uint32_t>(shop_lineup_count++);
    bag_inst_init(shop_lineup + index * IINST::SIZE, bag_handle_shop(index), id);
    shop_lineup_price[index] = price;
}

void lineup_clear() {
    std::memset(shop_lineup, 0, sizeof shop_lineup);
    std::memset(shop_lineup_price, 0, sizeof shop_lineup_price);
    shop_lineup_count = 0;
}

// Sorts through the shared sort buffer (descending keys, equal keys in insertion order) and writes the list back,
// from the chain's end when `reversed`.
template <typename Key> void sort_pairs(SHOP_PAIR* list, int32_t count, bool reversed, Key key) {
    sort_buf_reset();
    for (int32_t i = 0; i < count; i++)
        sort_buf_add2(list[i].handle, static_cast<int32_t>(list[i].price), key(list[i], i), 0);
    sort_buf_sort();
    const int32_t n = sort_buf_count();
    // Reading from the chain's end turns the descending order into an ascending one, and also
    // reverses entries whose keys are equal.
    for (int32_t i = 0; i < n && i < count; i++) {
        const SORT_ENTRY* e = sort_buf_nth(reversed ? n - 1 - i : i);
        if (!e) break;
        list[i] = SHOP_PAIR{e->id, static_cast<uint32_t>(e->value)};
    }
}

} // namespace

// The level is 1 plus the number of upgrade items ever obtained among the 16 ids from 2338 to
// 2353, so it runs from 1 to 17. With three obtained it is 4; with no world record it stays 1.
void shop_level_calc() {
    int32_t level = 1;
    for (int32_t id = kUpgradeFirst; sys_para && id <= kUpgradeLast; id++)
        if (sys_para[SP::OFF_ITEM_OBTAINED + static_cast<uint32_t>(id)]) level++;
    shop_level_cur = level;
}

void shop_lineup_build() {
    lineup_clear();
    // Clamped to the name table's bounds. Level 3 then takes lists 3, 2, 1 and 0 in that order,
    // and an id named in two lists gets two entries.
    const int32_t top = shop_level_cur < 0 ? 0 : shop_level_cur >= kShopListNames ? kShopListNames - 1 : shop_level_cur;
    for (int32_t n = top; n >= 0; n--) {
        const uint8_t* list = shop_list_name_tbl[n][0] ? list_data_find(shop_list_name_tbl[n]) : nullptr;
        for (int32_t i = 0; i < list_data_count(list); i++) {
            const int32_t id = list_data_id(list, i);
            lineup_add(id, static_cast<uint32_t>(item_buy_price(id)));
        }
    }
}

void shop_kaitori_lineup_build() {
    lineup_clear();
    for (int32_t id = 1; sys_para && id < static_cast<int32_t>(SP::ITEM_IDS); id++)
        if (sys_para[SP::OFF_ITEM_OBTAINED + static_cast<uint32_t>(id)] && item_icon_category(id) != kIconNeverListed)
            lineup_add(id, 0);
}

// The low 16 bits of a kind-10 handle are the lineup index. It is checked against the current
// count, not the buffer size, so a handle past the end of a shorter rebuilt lineup gives 0.
int32_t shop_entry_item(uint32_t handle) {
    if (handle_kind(handle) != 10) return 0;
    const uint32_t index = handle & 0xFFFF;
    if (index >= static_cast<uint32_t>(shop_lineup_count)) return 0;
    return inst_item_id(shop_lineup + index * IINST::SIZE);
}

// Does not bound its writes: out needs room for shop_lineup_count pairs, as with all categories
// and any mark every entry passes.
int32_t shop_buy_filter(int32_t category, int32_t mark, SHOP_PAIR* out) {
    int32_t n = 0;
    for (int32_t i = 0; i < shop_lineup_count; i++) {
        const int32_t id = inst_item_id(shop_lineup + static_cast<uint32_t>(i) * IINST::SIZE);
        const int32_t type = type_of(id);
        const bool kind_ok =
            category == kShopCategoryAll || type == category ||
            (category == ITEMD::TYPE_COUNTED && (type == ITEMD::TYPE_KEY || type == ITEMD::TYPE_MATERIAL));
        if (!kind_ok) continue;
        if (mark != kShopMarkAny && item_icon_category(id) != mark) continue;
        out[n++] = SHOP_PAIR{bag_handle_shop(static_cast<uint32_t>(i)), shop_lineup_price[i]};
    }
    return n;
}

void shop_buy_sort(SHOP_PAIR* list, int32_t count, int32_t mode) {
    // Modes 1 and 4 come out ascending, the others descending. In mode 1 the keys are the
    // positions 0, 1, 2, sorted to 2, 1, 0 and read backwards, which keeps the incoming order.
    const bool reversed = mode == 1 || mode == 4;
    sort_pairs(list, count, reversed, [mode](const SHOP_PAIR& p, int32_t position) -> int64_t {
        const int32_t id = shop_entry_item(p.handle);
        switch (mode) {
        case 1:
            return position;
        case 4:
            // Category 3 with id 250 gives 300250, so the category decides first and the id orders
            // items within it.
            return int64_t{item_weapon_category(id)} * kCategoryKey + id;
        case 16:
            // A price of 500 with id 120 gives 5000120; at equal prices the higher id comes first.
            return int64_t{item_buy_price(id)} * kPriceKey + id;
        case 17:
            return int64_t{item_sell_price(id)} * kPriceKey + id;
        default:
            return item_best_stat(p.handle);
        }
    });
}

void shop_kaitori_sort(SHOP_PAIR* list, int32_t count, int32_t mode) {
    // The mode 4 key has no id in it, so items of one category come out in the reverse of their
    // incoming order, unlike on the buy page.
    sort_pairs(list, count, mode == 4, [mode](const SHOP_PAIR& p, int32_t) -> int64_t {
        return mode == 4 ? item_weapon_category(shop_entry_item(p.handle)) : item_best_stat(p.handle);
    });
}

int64_t shop_total(int64_t quantity, int64_t price) {
    return mul_clamp64(quantity, price);
}
