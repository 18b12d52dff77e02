/*
 * Computes two rewards from a unit's level and rank, and strengthens marked stage units. The
 * reward functions leave the unit unchanged and combine a rank-based figure with the kind
 * template's own amount and a difficulty rate. unit_growth_levelup derives growth values from the
 * current final stats, runs chr_recalc, and then fills the unit's HP and MP from the finals it
 * reads back.
 */
#include "data/growth/stage_growth.hpp"

#include <algorithm>
#include <iterator>

#include "data/chr_para_layout.hpp"
#include "data/growth/experience.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/units/chr_recalc.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

// Reward curve 1 by rank: (a, b); ranks above 9 use (0, level).
struct RankPair {
    int64_t a, b;
};
constexpr RankPair kRankPairs[10] = {{0, 16},  {0, 16},  {8, 20},    {24, 25},   {43, 33},
                                     {57, 40}, {76, 50}, {100, 100}, {200, 200}, {200, 300}};
// The metal kinds take a fixed f (normal, hard).
struct MetalF {
    int32_t kind;
    int64_t normal, hard;
};
constexpr MetalF kMetalF[4] = {{902, 300, 200}, {987, 600, 400}, {1105, 1200, 600}, {1153, 2400, 800}};
// Reward curve 2 step by rank.
constexpr int64_t kStep2[10] = {10, 5, 10, 20, 30, 50, 70, 100, 100, 10};

// Growth ceilings while the level is 26 or less, for the stats 2, 4, 5, 8, 3, 6, 7, 9.
struct Ceiling {
    uint32_t stat;
    int64_t ceiling;
};
constexpr Ceiling kGrowthStats[8] = {{2, 350}, {4, 350}, {5, 350}, {8, 250}, {3, 200}, {6, 200}, {7, 250}, {9, 250}};
constexpr int32_t kClearedSpecials[6] = {957, 958, 959, 960, 984, 987};
constexpr int32_t kAddedSpecials[4] = {984, 957, 959, 987}; // entries 5-8

int64_t tmpl_dword(const uint8_t* unit, uint32_t n) {
    const uint8_t* t = kind_tmpl_get(plat::rd_i32(unit, CHR::OFF_KIND));
    return t ? static_cast<int64_t>(plat::rd_u32(t, 4 * n)) : 0;
}

int64_t final_of(const uint8_t* u, uint32_t s) {
    return plat::rd_i64(u, CHR::OFF_FINAL + 8 * s);
}
void set_growth(uint8_t* u, uint32_t s, int64_t v) {
    plat::wr_i64(u, CHR::OFF_GROWTH + 8 * s, v);
}

// The growth percentage of a strong stage unit of that rank at level l (at most 100).
int64_t growth_percent(uint8_t rank, int64_t l) {
    if (rank == 5 || rank == 6) return 100;
    if (rank == 7) return l < 25 ? 100 : std::min<int64_t>(100 + (l - 25), 125);
    // The caller caps the level at 100, so rank 8 reaches 120 at most, while rank 7 reaches 125 at
    // level 50.
    if (rank == 8) return l < 60 ? 100 : std::min<int64_t>(100 + (l - 60) / 2, 125);
    return 125;
}

} // namespace

int64_t chr_stat_base(const uint8_t* unit, int64_t level) {
    if (!unit) return 0;
    int64_t cv = level_curve(level);
    uint8_t rank = chr_kind_rank(unit);
    RankPair ab = rank < 10 ? kRankPairs[rank] : RankPair{0, level};
    // Rank 5 at level 60 gives 57 + 40 = 97; at level 150 it gives 7, raised to 10 here and to 40
    // by the rank's second value below.
    int64_t f = std::max<int64_t>(add_clamp64(ab.a, add_clamp64(-level, 100)), 10);
    int32_t kind = plat::rd_i32(unit, CHR::OFF_KIND);
    for (const MetalF& m : kMetalF)
        if (m.kind == kind) f = diff_is_hard_any() ? m.hard : m.normal;
    // Comes after the metal kinds, so the rank's second value is a floor for their fixed figure
    // too.
    f = std::max(f, ab.b);
    int64_t v = mul_clamp64(mul_clamp64(f, cv) / 100, diff_param_rate()) / 100;
    // The template amount is added after the difficulty rate and stays unscaled, whereas
    // chr_stat_base2 scales it.
    return add_clamp64(v, tmpl_dword(unit, KIND::TMPL_DW_REWARD_EXP));
}

int64_t chr_stat_base2(const uint8_t* unit, int64_t level) {
    if (!unit) return 0;
    int64_t l = std::min<int64_t>(level, 100);
    uint8_t rank = chr_kind_rank(unit);
    int64_t step = rank < 10 ? kStep2[rank] : 10;
    int64_t v = add_clamp64(mul_clamp64(step, l) / 100, tmpl_dword(unit, KIND::TMPL_DW_REWARD_GOLD));
    return mul_clamp64(v, diff_param_rate2()) / 100;
}

void unit_growth_levelup(uint8_t* unit) {
    if (!unit || plat::rd_u32(unit, CHR::OFF_STAGE_MARKER) == 0) return;
    plat::wr_u32(unit, CHR::OFF_FIXED_FLAG, 1);
    int64_t l = std::min<int64_t>(plat::rd_i64(unit, CHR::OFF_LEVEL), 100);
    int64_t p = growth_percent(chr_kind_rank(unit), l);

    int64_t hp = final_of(unit, 0);
    int64_t g0 = mul_clamp64(hp, l < 74 ? 400 : 900) / 100;
    // Growth comes on top of the final value, so 400 percent aims at five times the HP. Below
    // level 27 the sum is held at 2499: 600 HP would reach 3000, so growth becomes 1899.
    if (l < 27 && add_clamp64(hp, g0) >= 2500) g0 = 2499 - hp;
    set_growth(unit, 0, g0);
    set_growth(unit, 1, mul_clamp64(final_of(unit, 1), 200) / 100);

    if (l < 61)
        for (uint32_t e = 0; e < 5; e++) {
            uint32_t off = CHR::OFF_SPECIAL_SKILLS + 4 * e;
            int32_t id = plat::rd_i32(unit, off);
            if (std::find(std::begin(kClearedSpecials), std::end(kClearedSpecials), id) != std::end(kClearedSpecials))
                plat::wr_i32(unit, off, 0);
        }
    // All four are also in the cleared list, so up to level 60 none of them remains in the first
    // five entries as well.
    for (uint32_t i = 0; i < 4; i++) plat::wr_i32(unit, CHR::OFF_SPECIAL_SKILLS + 4 * (5 + i), kAddedSpecials[i]);

    for (const Ceiling& c : kGrowthStats) {
        int64_t fin = final_of(unit, c.stat);
        int64_t g = mul_clamp64(fin, p - 100) / 100;
        // Growth turns negative when the final value is already above its ceiling: 400 against 350
        // gives -50.
        if (l <= 26 && add_clamp64(fin, g) >= c.ceiling) g = c.ceiling - fin;
        set_growth(unit, c.stat, g);
    }
    // Must follow the growth writes and precede the HP and MP lines, which take the finals it
    // leaves.
    chr_recalc(unit);
    plat::wr_i64(unit, CHR::OFF_HP, final_of(unit, 0));
    plat::wr_i64(unit, CHR::OFF_MP, final_of(unit, 1));
}
