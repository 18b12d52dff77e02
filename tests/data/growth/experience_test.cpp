// Experience and levels: the curve, paying for levels from the unit and the pool, the level-up report in the
// balloon, the reward curves of stage units and the extra growth of strong ones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/level_reports.hpp"
#include "data/growth/stage_growth.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/units/chr_records.hpp"
#include "growth_world.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sjis_text.hpp"

namespace {

using namespace growth_test;

constexpr int32_t kMage = 2;
constexpr uint16_t kKnown = CHR::SKF_USABLE | CHR::SKF_LEARNED;
constexpr const char* kLevelUpLine = "つよくなったわ！";

class Experience : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // A mage of rate 100 whose HP follows a curve; her learning set teaches 48 at 5, 49 at 11, 50 at 12, 51 at 13.
        md.kind_of(kMage, "まほうつかい").cls(11).curve({40}).base({30, 10}).dword(36, 100).learn_set(0, 1);
        uint8_t* set = md.record(para::TBL_SKILL_LEARN, 1);
        const uint8_t levels[4] = {5, 11, 12, 13};
        const uint16_t skills[4] = {48, 49, 50, 51};
        plat::wr_u32(set, SLEARN::OFF_COUNT, 4);
        for (uint32_t e = 0; e < 4; e++) {
            set[SLEARN::OFF_LEVELS + e] = levels[e];
            plat::wr_u16(set, SLEARN::OFF_SKILLS + 2 * e, skills[e]);
        }
        md.skill(48, "メラ");
        md.skill(49, "ヒャド");
        md.skill(50, "ベギラマ");
        md.skill(51, "イオ");
        // Her level-up line.
        plat::wr_u16(md.kind(kMage), KIND::OFF_SERIFU_SET, 5);
        std::strcpy(reinterpret_cast<char*>(md.record(para::TBL_SERIFU, 5) + SERIFU::OFF_LINES + 7 * SERIFU::LINE_LEN),
                    kLevelUpLine);
        ASSERT_TRUE(md.bind());
    }
    // A mage made at level 1 and now at the level, its skills up to there learned and reported.
    uint8_t* mage(int64_t level, int64_t exp) {
        uint8_t* u = UnitSpec(kMage).level(level).created_at(1).skill_flags(48, kKnown).recalc().make();
        plat::wr_i64(u, CHR::OFF_EXP, exp);
        plat::wr_i64(u, CHR::OFF_LAST_LEVEL, level);
        return u;
    }
};

TEST_F(Experience, TheCurveAtItsEdges) {
    struct Case {
        int64_t level, value;
    } cases[] = {{-5, 0},
                 {0, 0},
                 {1, 2},
                 {9, 90},
                 {10, 110},
                 {65, 13148},
                 {66, 13648},
                 {98, 29648},
                 {99, 30148},
                 {100, 30648},
                 {1000, 30148 + 901 * 500},
                 {INT64_MAX, INT64_MAX}};
    for (const Case& c : cases) EXPECT_EQ(level_curve(c.level), c.value) << c.level;
}

TEST_F(Experience, LevelTenWith243BuysTwoLevelsAndLearnsTheirSkills) {
    uint8_t* u = mage(10, 243);
    int32_t id = id_of(u);
    EXPECT_EQ(chr_exp_rate(u), 100);
    EXPECT_EQ(chr_exp_for_levels(u, 1), 110);
    EXPECT_EQ(chr_exp_for_levels(u, 2), 110 + 133);
    EXPECT_EQ(chr_exp_missing(u, 3), 159);
    EXPECT_TRUE(chr_can_level_up(id));
    chr_levels_ready(id);
    EXPECT_EQ(i64(u, CHR::OFF_PENDING_LEVELS), 2);
    EXPECT_TRUE(chr_can_buy_level(id));

    int64_t hp_before = i64(u, CHR::OFF_BASE);
    chr_level_up_report(u);
    EXPECT_EQ(i64(u, CHR::OFF_LEVEL), 12);
    EXPECT_EQ(i64(u, CHR::OFF_EXP), 0);
    EXPECT_EQ(i64(u, CHR::OFF_PENDING_LEVELS), 0);
    EXPECT_EQ(i64(u, CHR::OFF_LAST_LEVEL), 12);
    constexpr uint16_t kNew = CHR::SKF_USABLE | CHR::SKF_LEARNED | CHR::SKF_NEW;
    EXPECT_EQ(flags(u, 49), kNew);
    EXPECT_EQ(flags(u, 50), kNew);
    EXPECT_EQ(flags(u, 51), 0);
    EXPECT_EQ(flags(u, 48) & CHR::SKF_NEW, 0); // learned before, not new

    // The level-up line, then the raised stats (HP by its curve, MP by 2), then the skills.
    char hp[64] = "ＨＰが";
    sjis_cat_num64(hp, i64(u, CHR::OFF_BASE) - hp_before, 0);
    EXPECT_EQ(balloon_lines(), (std::vector<std::string>{kLevelUpLine, std::string(hp) + "　ＭＰが２　あがった",
                                                         "ヒャド、ベギラマを　覚えた"}));
    EXPECT_EQ(serifu_active(), 1);
}

TEST_F(Experience, SoundOnlyAndSilentSettingsSayNothing) {
    for (uint8_t setting : {1, 2}) {
        world_clear();
        sys_save[OFF_SYS_SAVE_OPT_LEVEL_INFO] = setting;
        uint8_t* u = mage(10, 243);
        chr_levels_ready(id_of(u));
        chr_level_up_report(u);
        EXPECT_EQ(i64(u, CHR::OFF_LEVEL), 12) << int(setting);
        EXPECT_EQ(flags(u, 49) & CHR::SKF_LEARNED, CHR::SKF_LEARNED);
        EXPECT_EQ(serifu_active(), 0);
        EXPECT_TRUE(balloon_lines().empty());
    }
}

TEST_F(Experience, UnchangedStatsReportOnlyTheClosing) {
    uint8_t* u = mage(10, 0);
    chr_level_up_report(u); // nothing pending: nothing paid, nothing learned
    EXPECT_EQ(balloon_lines(), (std::vector<std::string>{kLevelUpLine, "　あがった"}));
}

TEST_F(Experience, LongReportsAreSplitIntoLines) {
    // Every stat rises by five digits: a stat line is closed once it holds 120 bytes.
    md.kind_of(kMage).curve({90000, 90000, 90000, 90000, 90000, 90000, 90000, 90000, 90000, 90000});
    const char* names[10] = {"いちばんめ", "にばんめの", "さんばんめ", "よんばんめ", "ごばんめの",
                             "ろくばんめ", "ななばんめ", "はちばんめ", "きゅうばん", "じゅうばん"};
    uint8_t* set = md.record(para::TBL_SKILL_LEARN, 1);
    plat::wr_u32(set, SLEARN::OFF_COUNT, 10);
    for (uint32_t e = 0; e < 10; e++) {
        set[SLEARN::OFF_LEVELS + e] = 11;
        plat::wr_u16(set, SLEARN::OFF_SKILLS + 2 * e, static_cast<uint16_t>(60 + e));
        md.skill(static_cast<int32_t>(60 + e), names[e]);
    }
    uint8_t* u = mage(10, 110);
    chr_levels_ready(id_of(u));
    chr_level_up_report(u);
    std::vector<std::string> lines = balloon_lines();
    ASSERT_EQ(lines.size(), 5u);
    lines.erase(lines.begin()); // the level-up line
    const std::string closing = "あがった", spaced = "　あがった";
    EXPECT_GE(lines[0].size() - closing.size(), 120u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - spaced.size()).find("　"), std::string::npos);
    EXPECT_EQ(lines[1].substr(lines[1].size() - spaced.size()), spaced);
    EXPECT_EQ(lines[0].find("ＨＰが"), 0u);
    // Skill names of 10 bytes close a line once it holds more than 96 bytes: nine names, then the tenth.
    EXPECT_EQ(lines[2], "いちばんめ、にばんめの、さんばんめ、よんばんめ、ごばんめの、ろくばんめ、ななばんめ、"
                        "はちばんめ、きゅうばんを　覚えた");
    EXPECT_EQ(lines[3], "じゅうばんを　覚えた");
}

// The Part's step costs summed one level at a time, for comparison with the closed form.
int64_t naive_sum(int64_t level, int64_t rate, int64_t n) {
    __int128 sum = 0;
    for (int64_t k = 1; k <= n; k++) {
        int64_t s = level + k;
        __int128 cost = s > 20000000000000LL ? SAT_CAP : static_cast<__int128>(level_curve(s - 1)) * rate / 100;
        sum += cost > SAT_CAP ? SAT_CAP : cost;
    }
    return clamp_i64(sum);
}

TEST_F(Experience, TheExperienceSumNeverOverflows) {
    uint8_t* u = UnitSpec(600).make();
    struct Case {
        int64_t level, rate, n;
    } cases[] = {{1, 100, 150},          {10, 100, 2},     {99, 37, 5},
                 {100, 100, 1},          {5, 1, 300},      {1, 0, 50},
                 {1, -20, 120},          {150, 7, 2000},   {20000000000000LL - 3, 100, 6},
                 {1, SAT_CAP / 10, 200}, {1, INT64_MAX, 3}};
    for (const Case& c : cases) {
        plat::wr_i64(u, CHR::OFF_LEVEL, c.level);
        plat::wr_i64(u, CHR::OFF_EXP_RATE_BASE, c.rate);
        EXPECT_EQ(chr_exp_for_levels(u, c.n), naive_sum(c.level, c.rate, c.n)) << c.level << " " << c.rate;
    }
    EXPECT_EQ(chr_exp_for_levels(u, 0), 0);
    EXPECT_EQ(chr_exp_for_levels(u, -4), 0);

    // Sums that pass the 64-bit range stay at its top; a unit at the top of the levels still counts.
    plat::wr_i64(u, CHR::OFF_EXP_RATE_BASE, 100);
    plat::wr_i64(u, CHR::OFF_LEVEL, 1);
    EXPECT_EQ(chr_exp_for_levels(u, INT64_MAX), INT64_MAX);
    plat::wr_i64(u, CHR::OFF_LEVEL, INT64_MAX - 5);
    EXPECT_EQ(chr_exp_for_levels(u, 10), 5 * SAT_CAP); // no level lies above the top
    plat::wr_i64(u, CHR::OFF_EXP_RATE_BASE, INT64_MAX);
    plat::wr_i64(u, CHR::OFF_LEVEL, 1);
    EXPECT_EQ(chr_exp_for_levels(u, 1000000000000LL), INT64_MAX);

    // A unit with the most experience learns how many levels it can buy at once, and that is exact.
    plat::wr_i64(u, CHR::OFF_EXP_RATE_BASE, 100);
    plat::wr_i64(u, CHR::OFF_EXP, SAT_CAP);
    chr_levels_ready(id_of(u));
    int64_t n = i64(u, CHR::OFF_PENDING_LEVELS);
    EXPECT_GT(n, 1000000);
    EXPECT_LE(chr_exp_missing(u, n), 0);
    EXPECT_GT(chr_exp_missing(u, n + 1), 0);
    // With a rate of 0 every level up to the top is free, and the experience pays one step past it.
    plat::wr_i64(u, CHR::OFF_EXP_RATE_BASE, 0);
    chr_levels_ready(id_of(u));
    EXPECT_EQ(i64(u, CHR::OFF_PENDING_LEVELS), 20000000000000LL);
}

TEST_F(Experience, TheRateFromJobsGenerationAndTheOverride) {
    uint8_t* u = mage(10, 0);
    EXPECT_EQ(chr_exp_rate(u), 100);
    plat::wr_i64(u, CHR::OFF_GENERATION, 3);
    EXPECT_EQ(chr_exp_rate(u), 106);
    plat::wr_i64(u, CHR::OFF_EXP_RATE_BASE, 150);
    EXPECT_EQ(chr_exp_rate(u), 156);
    u[CHR::OFF_EXP_RATE_OVERRIDE] = 1; // the template's value instead of the final one
    EXPECT_EQ(chr_exp_rate(u), 106);
}

TEST_F(Experience, PayingFromTheUnitThenThePool) {
    struct Case {
        int64_t exp, pool, pending;
        uint32_t state;
        bool payable;
        int64_t exp_after, pool_after, level_after;
    } cases[] = {
        {300, 0, 2, CHR::STATE_READY, true, 57, 0, 12},       // its own experience pays
        {100, 200, 2, CHR::STATE_READY, true, 0, 57, 12},     // the pool pays the 143 missing
        {100, 100, 2, CHR::STATE_READY, false, 100, 100, 10}, // the pool cannot: nothing happens
        {300, 0, 0, CHR::STATE_READY, false, 300, 0, 10},     // nothing pending
        {300, 0, 2, CHR::STATE_PLACED, false, 300, 0, 10},    // on a cell
        {300, 0, 2, CHR::STATE_RESTING, true, 57, 0, 12},     // resting after a knock-out
        {300, 0, 2, CHR::STATE_STANDING, false, 300, 0, 10},  // standing on the field, states 4-8
        {300, 0, 2, CHR::STATE_HIDDEN, false, 300, 0, 10},    {300, 0, 2, 8, false, 300, 0, 10},
        {300, 0, 2, CHR::STATE_WALKING, true, 57, 0, 12}, // walking
    };
    for (const Case& c : cases) {
        world_clear();
        uint8_t* u = mage(10, c.exp);
        plat::wr_u32(u, CHR::OFF_STATE, c.state);
        plat::wr_i64(u, CHR::OFF_PENDING_LEVELS, c.pending);
        plat::wr_i64(sys_para, SP::OFF_EXP_POOL, c.pool);
        EXPECT_EQ(chr_can_buy_level(id_of(u)), c.payable) << c.exp << " " << c.state;
        chr_buy_level(id_of(u));
        EXPECT_EQ(i64(u, CHR::OFF_EXP), c.exp_after);
        EXPECT_EQ(i64(sys_para, SP::OFF_EXP_POOL), c.pool_after);
        EXPECT_EQ(i64(u, CHR::OFF_LEVEL), c.level_after);
    }
    // Stage units and the castle never rise.
    uint8_t* stage = mage(10, 1000);
    plat::wr_u32(stage, CHR::OFF_ROLE, 2);
    EXPECT_FALSE(chr_can_level_up(id_of(stage)));
    uint8_t* castle = UnitSpec(656).make();
    plat::wr_i64(castle, CHR::OFF_EXP, 1000);
    EXPECT_FALSE(chr_can_level_up(id_of(castle)));
    EXPECT_FALSE(chr_can_level_up(-1));
}

TEST_F(Experience, AfterABattleEveryUnitRisesSilently) {
    uint8_t* rich = mage(10, 243);
    uint8_t* poor = mage(10, 50);
    pool_level_up_all();
    EXPECT_EQ(i64(rich, CHR::OFF_LEVEL), 12);
    EXPECT_EQ(i64(rich, CHR::OFF_LAST_LEVEL), 12);
    EXPECT_EQ(flags(rich, 50) & CHR::SKF_LEARNED, CHR::SKF_LEARNED);
    EXPECT_EQ(i64(poor, CHR::OFF_LEVEL), 10);
    EXPECT_EQ(i64(poor, CHR::OFF_EXP), 50);
    EXPECT_EQ(serifu_active(), 0);
}

TEST_F(Experience, RewardCurvesOfStageUnits) {
    struct Case {
        int32_t kind;
        uint8_t rank;
        int64_t level;
        uint32_t difficulty;
        int64_t base, base2;
    } cases[] = {
        {700, 3, 10, 3, 114 * 110 / 100 * 2 + 7, (20 * 10 / 100 + 5) * 2},
        {700, 9, 150, 4, 300 * (30148 + 51 * 500) / 100 + 7, 10 * 100 / 100 + 5},
        {700, 12, 50, 6, 50 * 6698 / 100 * 75 / 100 + 7, 10 * 50 / 100 + 5},
        {700, 1, 200, 3, 16 * (30148 + 101 * 500) / 100 * 2 + 7, (5 + 5) * 2},
        {987, 3, 10, 3, 600 * 110 / 100 * 2 + 7, (2 + 5) * 2},
        {987, 3, 10, 4, 400 * 110 / 100 + 7, 2 + 5},
    };
    for (const Case& c : cases) {
        md.kind_of(c.kind, "てき").rank(c.rank).dwords(60, {7, 5});
        set_difficulty(c.difficulty);
        uint8_t* u = UnitSpec(c.kind).side(2).make();
        EXPECT_EQ(chr_stat_base(u, c.level), c.base) << c.kind << " " << c.level;
        EXPECT_EQ(chr_stat_base2(u, c.level), c.base2) << c.kind << " " << c.level;
    }
    EXPECT_EQ(chr_stat_base(nullptr, 5), 0);
}

TEST_F(Experience, StrongStageUnitsGrowOnce) {
    md.kind_of(700, "つよいてき").rank(7).base({1000, 50, 300, 100, 100, 100, 100, 100, 100, 100});
    uint8_t* u = UnitSpec(700).side(2).level(30).recalc().specials({957, 860}).make();
    unit_growth_levelup(u); // no stage marker: nothing
    EXPECT_EQ(i64(u, CHR::OFF_GROWTH), 0);

    plat::wr_u32(u, CHR::OFF_STAGE_MARKER, 1);
    int64_t hp = i64(u, CHR::OFF_FINAL), mp = i64(u, CHR::OFF_FINAL + 8), atk = i64(u, CHR::OFF_FINAL + 16);
    unit_growth_levelup(u);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_FIXED_FLAG), 1u);
    EXPECT_EQ(i64(u, CHR::OFF_GROWTH), hp * 4);
    EXPECT_EQ(i64(u, CHR::OFF_GROWTH + 8), mp * 2);
    EXPECT_EQ(i64(u, CHR::OFF_GROWTH + 16), atk * 5 / 100); // rank 7 at level 30: 105 %
    const int32_t specials[9] = {0, 860, 0, 0, 0, 984, 957, 959, 987};
    for (uint32_t e = 0; e < 9; e++) EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * e), specials[e]) << e;
    EXPECT_EQ(i64(u, CHR::OFF_HP), i64(u, CHR::OFF_FINAL));

    // Low levels: HP stays below 2,500 and the stats below their ceilings.
    md.kind_of(701, "よわいてき").rank(1).base({1000, 50, 300, 190, 100, 100, 100, 100, 100, 100});
    uint8_t* low = UnitSpec(701).side(2).level(20).recalc().make();
    plat::wr_u32(low, CHR::OFF_STAGE_MARKER, 1);
    unit_growth_levelup(low);
    EXPECT_EQ(i64(low, CHR::OFF_GROWTH), 2499 - 1000);
    EXPECT_EQ(i64(low, CHR::OFF_GROWTH + 16), 350 - 300); // 125 % would pass 350
    EXPECT_EQ(i64(low, CHR::OFF_GROWTH + 24), 200 - 190);
    EXPECT_EQ(i64(low, CHR::OFF_GROWTH + 32), 25); // 100 x 25 %, inside its ceiling
}

} // namespace
