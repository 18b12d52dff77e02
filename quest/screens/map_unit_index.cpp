/*
 * Serves unit records and the aura drain from a cache that holds between build and drop; outside
 * that span both lookups use the ordinary functions.
 */
#include "quest/screens/map_unit_index.hpp"

#include <cstring>

#include "battle/rules/btl_drains.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr int32_t kIds = 4096;
uint8_t* by_id[kIds];
bool built = false;
bool drain_known = false;
int64_t drain = 0;

} // namespace

void map_unit_index_build() {
    std::memset(by_id, 0, sizeof(by_id));
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (!u || plat::rd_u32(u, CHR::OFF_IN_USE) == 0) continue;
        const int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
        // The first record of an id wins, as the usual lookup finds it.
        if (id >= 0 && id < kIds && !by_id[id]) by_id[id] = u;
    }
    built = true;
    // Makes the first request after this build work the drain out afresh.
    drain_known = false;
}

void map_unit_index_drop() {
    // The old pointers stay in the table; only this flag keeps them from being read.
    built = false;
}

int64_t map_aura_drain() {
    if (!built) return btl_aura_hp_drain();
    if (!drain_known) drain = btl_aura_hp_drain(), drain_known = true;
    return drain;
}

uint8_t* map_unit_record(int32_t unit_id) {
    if (unit_id < 0) return nullptr;
    // Id 4095 is the table's last; 4096 and up are searched for even while it is built.
    if (!built || unit_id >= kIds) return chr_get_by_id(unit_id);
    return by_id[unit_id];
}
