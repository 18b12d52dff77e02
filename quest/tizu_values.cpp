/*
 * Works out a map's rewards and the power it asks for, starting from one level: the adventure
 * level plus the map's plus value. For the power, the map's monsters are built as probe units in a
 * shared array and their highest stats are added up. Each calculation overwrites the probes of the
 * one before.
 */
#include "quest/tizu_values.hpp"

#include <algorithm>

#include "data/chr_para_layout.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/growth/experience.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/numbers.hpp"

uint8_t tizu_probe_units[kTizuProbeMax][SAVE::CHR_PARA_SIZE];

namespace {

int64_t map_level(const uint8_t* r) {
    return add_clamp64(tizu_adventure_level(), plat::rd_i64(r, TIZU::OFF_PLUS));
}

} // namespace

// Writes from index first and returns how many probes it made, so a second call can append to the
// first. Empty slots leave no gap, and slots beyond the array's end are ignored.
int32_t tizu_make_probes(const uint8_t* map, bool specials, int64_t level, int32_t first) {
    const uint32_t slots = specials ? TIZU::SPECIAL_USED : TIZU::ENEMY_SLOTS;
    int32_t n = 0;
    for (uint32_t i = 0; i < slots && first + n < kTizuProbeMax; i++)
        if (const int32_t kind = plat::rd_u16(map, specials ? TIZU::special(i) : TIZU::enemy(i)))
            tizu_power_probe(kind, specials ? 1 : 0, level, tizu_probe_units[first + n++]);
    return n;
}

int64_t tizu_exp_reward(int32_t id) {
    const uint8_t* r = tizu_find(id);
    if (!r) return 1;
    constexpr int64_t kStars[4] = {10, 15, 20, 30};
    const int64_t v = mul_clamp64(level_curve(map_level(r)), kStars[tizu_rec_stars(r)]);
    return tizu_rec_kind(r) ? mul_clamp64(v, 2) : v;
}

int64_t tizu_gold_reward(int32_t id) {
    const uint8_t* r = tizu_find(id);
    if (!r) return 1;
    constexpr int64_t kStars[4] = {10, 12, 15, 20};
    // Level 700 counts as 500, so two stars give 500 * 15 / 10 = 750, doubled to 1,500 for a
    // demon-king map.
    const int64_t v = std::min<int64_t>(map_level(r), 500) * kStars[tizu_rec_stars(r)] / 10;
    return tizu_rec_kind(r) ? v * 2 : v;
}

int64_t tizu_required_power(int32_t id, int32_t mode) {
    const uint8_t* r = tizu_find(id);
    if (!r) return 0;
    const int64_t level = map_level(r);
    int32_t probes = tizu_make_probes(r, false, level, 0);
    probes += tizu_make_probes(r, true, level, probes);

    const uint32_t stats = mode == 0 ? TIZU::OFF_HAKEN_STATS : TIZU::OFF_TANSAKU_STATS;
    const int64_t stars = tizu_rec_stars(r);
    int64_t power = 0;
    for (uint32_t k = 0; k < TIZU::STAT_PICKS; k++) {
        // The byte is read as signed, so 0xFF becomes -1 and the pick is skipped.
        const int32_t s = static_cast<int8_t>(r[stats + k]);
        if (s < 0 || s >= static_cast<int32_t>(CHR::STAT_COUNT)) continue;
        // A value enters the four highest only when strictly greater, so equal values stay below.
        int64_t top[4] = {};
        for (int32_t p = 0; p < probes; p++) {
            const int64_t v = plat::rd_i64(tizu_probe_units[p], CHR::OFF_FINAL + 8 * s);
            for (int32_t i = 0; i < 4; i++)
                if (v > top[i]) {
                    // Shifts the lower values down and drops the last: 8 entering {9, 7, 4, 0}
                    // gives {9, 8, 7, 4}.
                    std::copy_backward(top + i, top + 3, top + 4);
                    top[i] = v;
                    break;
                }
        }
        // Places left at zero take the highest value, so a map with few monsters still sums four.
        for (int64_t& t : top)
            if (t == 0) t = top[0];
        // Each star adds the highest value once more: {9, 8, 7, 4} with two stars gives 18 + 28 =
        // 46.
        int64_t sum = mul_clamp64(stars, top[0]);
        for (int64_t t : top) sum = add_clamp64(sum, t);
        power = add_clamp64(power, sum);
    }
    return power;
}

int64_t tizu_required_power_haken(int32_t id) {
    return tizu_required_power(id, 0);
}
int64_t tizu_required_power_tansaku(int32_t id) {
    return tizu_required_power(id, 1);
}
