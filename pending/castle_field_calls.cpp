// Stand-ins for what the field's player phase asks of the shop and of egg hatching, not built yet: each records its
// call; the shop level stays at its first step and a hatching is over at once.
#include "castle/castle_services.hpp"
#include "pending/call_record.hpp"

int32_t shop_level_cur = 1;

void shop_level_calc() {
    stand_in_record("shop_level_calc");
    shop_level_cur = stand_in_script().shop_level;
}
void tamago_hatch_begin() {
    stand_in_record("tamago_hatch_begin");
}
int32_t tamago_hatch_update() {
    stand_in_record("tamago_hatch_update");
    return 1;
}
