// Stand-ins for what the field's player phase asks of egg hatching, not built yet: each records its call; a hatching
// is over at once.
#include "castle/castle_services.hpp"
#include "pending/call_record.hpp"

void tamago_hatch_begin() {
    stand_in_record("tamago_hatch_begin");
}
int32_t tamago_hatch_update() {
    stand_in_record("tamago_hatch_update");
    return 1;
}
