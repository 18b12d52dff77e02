/*
 * Turns the stats of a party into the two figures an expedition needs: power in percent and time
 * away. The exported pairs differ only in the mode they pass down, which selects both the stat
 * picks and the required power. Percentage and duration share one ratio, so a change to it moves
 * both. Nothing is cached; the map and unit records are read afresh on each call.
 */
#include "quest/haken_power.hpp"

#include <algorithm>

#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_values.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kPctMax = 999;
constexpr int64_t kDurationPerTurn = 500;
constexpr int32_t kDurationMin = 1, kDurationMax = 999;

int64_t unit_power(const uint8_t* map, int32_t mode, int32_t unit_id) {
    const uint8_t* u = map && unit_id ? chr_get_by_id(unit_id) : nullptr;
    if (!u) return 0;
    const uint32_t stats = mode == 0 ? TIZU::OFF_HAKEN_STATS : TIZU::OFF_TANSAKU_STATS;
    int64_t sum = 0;
    for (uint32_t k = 0; k < TIZU::STAT_PICKS; k++) {
        // The pick is a signed byte, so 0xFF reads as -1 and adds nothing; the range check keeps
        // the read inside the unit's final stats.
        const int32_t s = static_cast<int8_t>(map[stats + k]);
        if (s >= 0 && s < static_cast<int32_t>(CHR::STAT_COUNT))
            sum = add_clamp64(sum, plat::rd_i64(u, CHR::OFF_FINAL + 8 * s));
    }
    return sum;
}

int64_t party_power(const uint8_t* rec, int32_t mode) {
    if (!rec) return 0;
    int64_t sum = 0;
    for (uint32_t i = 0; i < TIZU::PARTY_MAX; i++)
        sum = add_clamp64(sum, unit_power(rec, mode, plat::rd_i32(rec, TIZU::OFF_PARTY + 4 * i)));
    return sum;
}

// Power x 100 / required, neither taken below 1; uncapped and exact however large the stats grow.
__int128 power_ratio(const uint8_t* rec, int32_t mode) {
    const int64_t power = std::max<int64_t>(party_power(rec, mode), 1);
    // Without a record both sides fall back to 1, which makes the ratio 100, not 0.
    const int64_t required = rec ? std::max<int64_t>(tizu_required_power(plat::rd_i32(rec, TIZU::OFF_ID), mode), 1) : 1;
    return static_cast<__int128>(power) * 100 / required;
}

int32_t pct(const uint8_t* rec, int32_t mode) {
    return static_cast<int32_t>(std::min<__int128>(power_ratio(rec, mode), kPctMax));
}

int32_t duration(const uint8_t* rec, int32_t mode) {
    if (!rec) return kDurationMin;
    const __int128 q = std::max<__int128>(power_ratio(rec, mode), 1);
    // A turn limit of 20 at 100 percent gives 20 x 500 / 100 = 100 minutes, at 2000 percent 5. The
    // lower bound of 1 on q prevents a division by zero.
    const __int128 d = rec[TIZU::OFF_TURN_LIMIT] * static_cast<__int128>(kDurationPerTurn) / q;
    return static_cast<int32_t>(std::clamp<__int128>(d, kDurationMin, kDurationMax));
}

} // namespace

int64_t tizu_unit_power(int32_t id, int32_t mode, int32_t unit_id) {
    return unit_power(tizu_find(id), mode, unit_id);
}
int64_t tizu_unit_power_haken(int32_t id, int32_t unit_id) {
    return tizu_unit_power(id, 0, unit_id);
}
int64_t tizu_unit_power_tansaku(int32_t id, int32_t unit_id) {
    return tizu_unit_power(id, 1, unit_id);
}

int64_t tizu_party_power(const uint8_t* rec) {
    return party_power(rec, 0);
}
int64_t tizu_party_power_explore(const uint8_t* rec) {
    return party_power(rec, 1);
}

int32_t haken_power_pct(const uint8_t* rec) {
    return pct(rec, 0);
}
int32_t tansaku_power_pct(const uint8_t* rec) {
    return pct(rec, 1);
}

int32_t haken_duration(const uint8_t* rec) {
    return duration(rec, 0);
}
int32_t tansaku_duration(const uint8_t* rec) {
    return duration(rec, 1);
}
