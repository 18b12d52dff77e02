// Stand-ins for the unit battle values: no element abilities, no attribute maps, so every resistance stays as
// the equipment left it.
#include "data/units/battle_values.hpp"

void chr_resist_init(uint8_t*) {}
int32_t chr_resist_c(const uint8_t*, int32_t) {
    return 0;
}
int32_t attr_to_resist(int32_t) {
    return 0;
}
