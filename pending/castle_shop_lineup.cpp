// Stand-in for the shop's lineup table until the shop is built: an empty table.
#include "castle/shop_lineup.hpp"

uint8_t shop_lineup[kShopLineupMax * 68];
