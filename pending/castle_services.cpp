// Stand-ins for castle management: an empty shop lineup.
#include "castle/castle_services.hpp"

uint8_t shop_lineup[kShopLineupMax * 68];
