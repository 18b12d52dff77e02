// Stand-in for the item display lists: the shop lineups offer nothing.
#include "data/item_lists.hpp"

int32_t shop_best_equip(int32_t, int32_t, int64_t) {
    return 0;
}
