// Stand-in for what the field's player phase asks of the shop, not built yet: it records its call; the shop level
// stays at its first step.
#include "castle/castle_services.hpp"
#include "pending/call_record.hpp"

int32_t shop_level_cur = 1;

void shop_level_calc() {
    stand_in_record("shop_level_calc");
    shop_level_cur = stand_in_script().shop_level;
}
