// Stand-ins for castle management: an empty shop lineup; each call is recorded.
#include "castle/castle_services.hpp"

#include "pending/call_record.hpp"

uint8_t shop_lineup[kShopLineupMax * 68];

void siro_chr_leave_tamago(uint8_t*) {
    stand_in_record("siro_chr_leave_tamago");
}
