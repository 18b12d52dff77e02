/*
 * Goes over the map records in use after a load and brings their contents in line with their
 * prefix, one record at a time and in place.
 */
#include "quest/tizu_fixup.hpp"

#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_metal.hpp"
#include "quest/tizu_names.hpp"

namespace {

// The boss of each demon-king prefix 37..60.
constexpr uint16_t kPrefixBoss[24] = {1155, 1145, 1146, 1150, 1098, 1147, 1151, 1149, 1148, 1172, 1156, 1157,
                                      1158, 1160, 1161, 1162, 1163, 1164, 1165, 1173, 1171, 1166, 1167, 1170};

} // namespace

void tizu_fixup_all() {
    for (int32_t i = 0; i < tizu_count(); i++) {
        uint8_t* r = tizu_at(i);
        if (!tizu_in_use(r)) continue;
        const int32_t prefix = r[TIZU::OFF_PREFIX];
        if (prefix == kTizuPrefixAllMetal) {
            // A middle of 0 is taken as not yet drawn; a map that has one keeps its middle and
            // terrain.
            if (r[TIZU::OFF_MIDDLE] == 0) {
                r[TIZU::OFF_MIDDLE] = static_cast<uint8_t>(tizu_pick_middle(1));
                r[TIZU::OFF_TERRAIN] = static_cast<uint8_t>(tizu_pick_terrain(plat::rd_u16(r, TIZU::OFF_STAGE)));
            }
            tizu_keep_only_metal(r, TIZU::SPECIAL_USED);
        }
        // The range test keeps the index in 0..23: prefix 37 gives boss 1155 and prefix 60 gives
        // 1170.
        if (tizu_rec_kind(r) == 1 && prefix >= 37 && prefix <= 60)
            plat::wr_u16(r, TIZU::special(0), kPrefixBoss[prefix - 37]);
    }
}
