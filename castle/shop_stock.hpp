// What the shop offers: the shop level, the lineup built from the named item lists (and the buy-back page's list of
// the item kinds obtained, in the same buffer), and the buy and buy-back pages' filtered, sorted lists.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"

constexpr int32_t kShopLevelMax = 17;
constexpr int32_t kShopListNames = 21;
// The named lists of the lineup by level: index level down to 0 make the lineup.
extern const char* const shop_list_name_tbl[kShopListNames];

// The lineup's prices beside its records (shop_lineup), and its entry count.
extern uint32_t shop_lineup_price[kShopLineupMax];
extern int32_t shop_lineup_count;

// Category 12 takes every item type; mark 54 any icon category.
constexpr int32_t kShopCategoryAll = 12;
constexpr int32_t kShopMarkAny = 54;

struct SHOP_PAIR {
    uint32_t handle;
    uint32_t price;
};

// The lineup of the current shop level (the named lists from index level down to 0).
void shop_lineup_build();
// The buy-back page's list in the lineup buffer: every item kind obtained, in id order, at price 0.
void shop_kaitori_lineup_build();
// The lineup entries of a category and mark, in lineup order; the count written to out.
int32_t shop_buy_filter(int32_t category, int32_t mark, SHOP_PAIR* out);
// The buy page's and the buy-back page's orders of such a list.
void shop_buy_sort(SHOP_PAIR* list, int32_t count, int32_t mode);
void shop_kaitori_sort(SHOP_PAIR* list, int32_t count, int32_t mode);
// The item id of a lineup handle (0 when it names no entry).
int32_t shop_entry_item(uint32_t handle);
// quantity x price without overflow (clamped to the signed 64-bit range).
int64_t shop_total(int64_t quantity, int64_t price);
