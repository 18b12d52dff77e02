/*
 * Zeroes the other monster slots of a map record in place, so metal kinds that survive keep their
 * slot positions, and refills a side only when nothing metal is left on it.
 */
#include "quest/tizu_metal.hpp"

#include "platform/bytes.hpp"
#include "quest/tizu_layout.hpp"

namespace {

// Clears the non-metal kinds of n slots from off; true when a metal kind is left.
bool clear_others(uint8_t* rec, uint32_t off, uint32_t n) {
    bool left = false;
    for (uint32_t i = 0; i < n; i++) {
        if (tizu_metal_index(plat::rd_u16(rec, off + 2 * i)))
            left = true;
        else
            plat::wr_u16(rec, off + 2 * i, 0);
    }
    return left;
}

} // namespace

int32_t tizu_metal_index(int32_t kind) {
    for (int32_t m = 0; m < 4; m++)
        if (kTizuMetalKinds[m] == kind) return m + 1;
    return 0;
}

void tizu_keep_only_metal(uint8_t* rec, uint32_t special_slots) {
    // The whole side is already zero when these writes happen, so enemy slots 3 to 7 stay empty.
    if (!clear_others(rec, TIZU::OFF_ENEMIES, TIZU::ENEMY_SLOTS))
        for (uint32_t i = 0; i < 3; i++) plat::wr_u16(rec, TIZU::enemy(i), static_cast<uint16_t>(kTizuMetalKinds[i]));
    if (!clear_others(rec, TIZU::OFF_SPECIALS, special_slots)) plat::wr_u16(rec, TIZU::special(0), 1105);
}
