// What a map pays and what an expedition on it needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/units/chr_records.hpp"
#include "quest/tizu_values.hpp"
#include "tizu_world.hpp"

namespace {

using namespace tizu_test;

class TizuValues : public World {};

TEST_F(TizuValues, Rewards) {
    set_level(95);
    uint8_t* maou = blank_map(1, 2);
    plat::wr_i64(maou, TIZU::OFF_PLUS, 5);
    EXPECT_EQ(tizu_gold_reward(id_of(maou)), 300);           // min(100, 500) x 15 / 10, twice for a demon-king map
    EXPECT_EQ(tizu_exp_reward(id_of(maou)), 30648 * 20 * 2); // the curve at level 100, 2 stars, twice

    uint8_t* rich = blank_map(0, 3);
    plat::wr_i64(rich, TIZU::OFF_PLUS, 1000);
    EXPECT_EQ(tizu_gold_reward(id_of(rich)), 1000);
    EXPECT_EQ(tizu_exp_reward(id_of(rich)), (30148 + 996 * 500) * 30); // the curve at level 1,095
    plat::wr_i64(rich, TIZU::OFF_PLUS, INT64_MAX / 2);
    EXPECT_EQ(tizu_exp_reward(id_of(rich)), INT64_MAX); // kept inside the 64-bit range

    EXPECT_EQ(tizu_gold_reward(999), 1);
    EXPECT_EQ(tizu_exp_reward(999), 1);
}

TEST_F(TizuValues, RequiredPowerFromTheFourStrongestProbes) {
    set_level(40);
    // At level 42 a stage unit keeps its kind's base values: no curve, no scaling yet.
    md.kind_of(700, "てき").base({100, 0, 50, 10, 0});
    md.kind_of(701, "てき").base({100, 0, 70, 10, 0});
    md.kind_of(800, "ボス").base({100, 0, 50, 5, 0});
    uint8_t* r = blank_map(0, 1);
    plat::wr_i64(r, TIZU::OFF_PLUS, 2);
    for (uint32_t i = 0; i < 3; i++) plat::wr_u16(r, TIZU::enemy(i), i == 1 ? 701 : 700);
    plat::wr_u16(r, TIZU::special(0), 800);
    const int8_t haken[3] = {2, 3, 4}, tansaku[3] = {2, 5, 9};
    for (uint32_t k = 0; k < 3; k++) r[TIZU::OFF_HAKEN_STATS + k] = uint8_t(haken[k]);
    for (uint32_t k = 0; k < 3; k++) r[TIZU::OFF_TANSAKU_STATS + k] = uint8_t(tansaku[k]);

    // Stat 2: 70, 62, 50, 50 (the boss has its map boss's quarter more: 50 + 12; equal values enter below); stat 3:
    // 10, 10, 10, 6; stat 4: nothing. One star adds the strongest once more.
    EXPECT_EQ(tizu_required_power_haken(id_of(r)), (70 + 62 + 50 + 50 + 70) + (10 + 10 + 10 + 6 + 10) + 0);
    // Four probes, the boss made as the map's boss, each made in the probe slots and freed again.
    EXPECT_EQ(plat::rd_i32(tizu_probe_units[3], CHR::OFF_KIND), 800);
    EXPECT_EQ(plat::rd_u32(tizu_probe_units[3], CHR::OFF_STAGE_MARKER), 5u);
    EXPECT_EQ(plat::rd_u32(tizu_probe_units[0], CHR::OFF_STAGE_MARKER), 0u);
    for (int32_t slot = CHR_SLOTS::PROBE_FIRST; slot <= CHR_SLOTS::PROBE_LAST; slot++)
        EXPECT_EQ(plat::rd_u32(chr_get_by_slot(slot), CHR::OFF_IN_USE), 0u);

    // Fewer than four probes: the empty places count as the strongest.
    plat::wr_u16(r, TIZU::enemy(2), 0);
    plat::wr_u16(r, TIZU::special(0), 0);
    EXPECT_EQ(tizu_required_power_tansaku(id_of(r)), 70 + 50 + 70 + 70 + 70);
    EXPECT_EQ(tizu_required_power(999, 0), 0);
}

// A map's special kinds are the bosses it sends into battle, and an expedition meets them as such: each is measured
// with the bonuses its boss gets on the map, while the same kind in an enemy slot stays a plain enemy.
TEST_F(TizuValues, SpecialKindsAreMeasuredAsTheMapsBosses) {
    constexpr int32_t kPlain = 800, kRankFive = 801, kFixedSkills = 209, kGroupA = 1145, kGroupB = 1156;
    md.kind_of(kPlain, "ボス").base({100, 10, 40, 60, 80});
    md.kind_of(kRankFive, "ボス").rank(5).base({100, 10, 40, 60, 80});
    md.kind_of(kFixedSkills, "ボス").base({100, 10, 40, 60, 80});
    md.kind_of(kGroupA, "ボス").base({100, 10, 40, 60, 80});
    md.kind_of(kGroupB, "ボス").base({100, 10, 40, 60, 80});
    struct Case {
        const char* what;
        int32_t kind;
        int64_t level;
        uint32_t run_kind; // the sortie running while the map is measured
        int64_t percent;   // of stats 2-9, as its boss has them on the map
    };
    const Case cases[] = {
        {"a boss up to level 100", kPlain, 40, 0, 125},
        {"a boss with its own skills", kFixedSkills, 40, 0, 300},
        {"during a quest sortie, still the map's boss", kRankFive, 20, 2, 125},
        {"a boss above level 100", kPlain, 120, 0, 150},
        {"a boss of the first strong group", kGroupA, 120, 0, 160},
        {"a boss of the second strong group", kGroupB, 120, 0, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_level(c.level);
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, c.run_kind);
        uint8_t* r = blank_map();
        plat::wr_u16(r, TIZU::enemy(0), static_cast<uint16_t>(c.kind));
        plat::wr_u16(r, TIZU::special(0), static_cast<uint16_t>(c.kind));
        for (uint32_t k = 0; k < 3; k++) r[TIZU::OFF_HAKEN_STATS + k] = static_cast<uint8_t>(2 + k);
        static uint8_t plain[CHR::SIZE];
        tizu_power_probe(c.kind, c.level, plain);

        // Each stat: the boss, the plain enemy, and the two empty places counted as the boss.
        int64_t want = 0;
        for (uint32_t s = 2; s <= 4; s++) {
            const int64_t v = plat::rd_i64(plain, CHR::OFF_FINAL + 8 * s);
            const int64_t boss = v + v * (c.percent - 100) / 100;
            ASSERT_GT(boss, v) << s;
            want += 3 * boss + v;
        }
        EXPECT_EQ(tizu_required_power_haken(id_of(r)), want);
        EXPECT_EQ(plat::rd_u32(tizu_probe_units[1], CHR::OFF_STAGE_MARKER), 5u);
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_RUN_KIND), c.run_kind); // the sortie's own kind is kept
        tizu_remove(r);
    }
}

} // namespace
