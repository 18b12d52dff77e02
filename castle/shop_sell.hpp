// Trading with the bag: the sell list's rule and its locks, the collection of what may be sold, a sale and a
// purchase carried out on the world record.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"

constexpr int32_t kShopSellMax = 12000;
constexpr int32_t kShopSellLocks = 32;

// The handles that may be sold under a category and a mark (54 any): the free unworn instances in store order,
// then the stacks in id order; written to out (room for kShopSellMax), their count returned.
int32_t shop_sell_list_collect(int32_t category, int32_t mark, uint32_t* out);
// Sells `quantity` of the handle at `value` each: a stack one by one, a forged instance alone, unforged
// equipment as the last `quantity` gathered of its kind under the same category and mark.
void shop_sell_execute(uint32_t handle, int32_t quantity, int64_t value, int32_t category, int32_t mark);
// Buys `quantity` of the lineup entry at `price` each: the kind marked obtained, then one at a time while the bag
// takes shop purchases, each paid and counted in the purchase total. Returns the number bought.
int32_t shop_buy_execute(uint32_t handle, int32_t quantity, int64_t price);
