// Item display lists and the shop lineups read by the data model.
#pragma once
#include <cstdint>

// The best equipment of an equip group that a unit of the kind may wear from the shop lineup of the level;
// 0 when none.
int32_t shop_best_equip(int32_t kind, int32_t group, int64_t level);
