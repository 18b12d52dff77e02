// Experience and gold of a battle: noting them with the bonuses, the eight sharing rules, the pool's part and the
// gold paid as one sum, and the training rooms' share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "castle_rooms.hpp"
#include "data/growth/battle_exp.hpp"
#include "data/units/chr_records.hpp"
#include "growth_world.hpp"
#include "shell/common/numbers.hpp"

namespace {

using namespace growth_test;

class BattleExp : public World {
protected:
    void SetUp() override {
        World::SetUp();
        ASSERT_TRUE(md.bind());
        // The earner and A in group 1, B in group 2, an egg and the castle in group 1, a fallen unit in group 1,
        // and G in group 2.
        earner = unit(1);
        a = unit(1);
        b = unit(2);
        egg = unit(1);
        plat::wr_u32(egg, CHR::OFF_EGG_MARK, 1);
        castle = UnitSpec(656).make();
        fallen = unit(1);
        plat::wr_i64(fallen, CHR::OFF_HP, 0);
        g = unit(2);
        deploy({earner, a, b, fallen, castle, egg});
    }
    uint8_t* unit(uint8_t group) {
        uint8_t* u = UnitSpec(600).stat(0, 50).make();
        u[CHR::OFF_GROUP] = group;
        return u;
    }
    void deploy(std::initializer_list<uint8_t*> units) {
        uint32_t n = 0;
        for (uint8_t* u : units) plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * n++, id_of(u));
        plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, n);
    }
    std::vector<int64_t> exps() {
        std::vector<int64_t> v;
        for (uint8_t* u : {earner, a, b, egg, castle, fallen, g}) v.push_back(i64(u, CHR::OFF_EXP));
        return v;
    }
    uint8_t *earner, *a, *b, *egg, *castle, *fallen, *g;
};

TEST_F(BattleExp, TheEightSharingRules) {
    enum Setup { kPlain, kEarnerAway, kNobodyDeployed, kEggEarns, kHard, kBorrowing };
    struct Case {
        uint32_t rule;
        int64_t x;
        Setup setup;
        std::vector<int64_t> exps; // earner, A, B, egg, castle, fallen, G
        int64_t pool;              // what the stored-experience pool gains
    } cases[] = {
        {0, 10, kPlain, {0, 0, 0, 0, 0, 0, 0}, 10},
        {1, 10, kPlain, {10, 0, 0, 0, 0, 0, 0}, 0},
        {5, 11, kPlain, {5, 0, 0, 0, 0, 0, 0}, 6},
        // Rule 2: the living deployed units (earner, A, B) get 3 each, the earner the remainder.
        {2, 10, kPlain, {4, 3, 3, 0, 0, 0, 0}, 0},
        {2, 10, kEarnerAway, {0, 3, 3, 0, 0, 0, 3}, 0}, // the remainder goes to nobody, nothing to the pool
        {2, 10, kNobodyDeployed, {0, 0, 0, 0, 0, 0, 0}, 10},
        // Rule 3: the earner's group (earner, A, the fallen unit); fewer points than members gives 1 each.
        {3, 2, kPlain, {1, 1, 0, 0, 0, 1, 0}, 0},
        {3, 10, kEggEarns, {3, 3, 0, 0, 0, 3, 0}, 1}, // an egg shares but takes nothing
        // Rule 4: every unit but the egg and the castle.
        {4, 10, kPlain, {2, 2, 2, 0, 0, 2, 2}, 0},
        {4, 10, kHard, {0, 0, 0, 0, 0, 0, 0}, 10},
        // Rules 6 and 7: half, shared out; the rest to the pool.
        {6, 10, kPlain, {1, 1, 1, 0, 0, 0, 0}, 7},
        {7, 10, kPlain, {1, 1, 0, 0, 0, 1, 0}, 7},
        {6, 1, kPlain, {1, 1, 1, 0, 0, 0, 0}, 0}, // paid more than earned: the pool pays nothing for it
        {1, 10, kBorrowing, {0, 0, 0, 0, 0, 0, 0}, 10},
    };
    for (const Case& c : cases) {
        for (uint8_t* u : {earner, a, b, egg, castle, fallen, g}) plat::wr_i64(u, CHR::OFF_EXP, 0);
        const int64_t pool = pool_of();
        set_difficulty(c.setup == kHard ? 4 : 3);
        plat::wr_u32(sys_para, SP::OFF_EXP_RULE, c.rule);
        plat::wr_u32(earner, CHR::OFF_BORROWED, c.setup == kBorrowing ? 1 : 0);
        if (c.setup == kEarnerAway) deploy({a, b, g, fallen});
        if (c.setup == kNobodyDeployed) deploy({});
        btl_exp_share_unit(c.setup == kEggEarns ? egg : earner, c.x);
        EXPECT_EQ(exps(), c.exps) << "rule " << c.rule << " setup " << c.setup;
        EXPECT_EQ(pool_of() - pool, c.pool) << "rule " << c.rule << " setup " << c.setup;
        deploy({earner, a, b, fallen, castle, egg});
    }
    const int64_t pool = pool_of();
    btl_exp_share_unit(nullptr, 8);
    EXPECT_EQ(pool_of() - pool, 8);
}

TEST_F(BattleExp, AfterTheBattleExperienceIsSharedAndGoldPaidAsOneSum) {
    plat::wr_u32(sys_para, SP::OFF_EXP_RULE, 1);
    plat::wr_i64(earner, CHR::OFF_PENDING_EXP, 40);
    plat::wr_i64(earner, CHR::OFF_PENDING_GOLD, 100);
    plat::wr_i64(b, CHR::OFF_PENDING_GOLD, 50);
    plat::wr_i64(sys_para, SP::OFF_PENDING_POOL_EXP, 60);
    plat::wr_i64(sys_para, SP::OFF_PENDING_GOLD, 25);
    // G trains in the room of type 25 and takes 5 % of all the battle's experience.
    plat::wr_u32(g, CHR::OFF_ROOM_TYPE, 25);
    btl_exp_share();
    EXPECT_EQ(pool_of(), 60);
    EXPECT_EQ(i64(sys_para, SP::OFF_GOLD), 150); // the units' gold; the 25 noted without a unit is not paid
    EXPECT_EQ(i64(earner, CHR::OFF_EXP), 40);
    EXPECT_EQ(i64(g, CHR::OFF_EXP), 5); // (60 + 40) x 5 %
    for (uint8_t* u : {earner, b}) {
        EXPECT_EQ(i64(u, CHR::OFF_PENDING_EXP), 0);
        EXPECT_EQ(i64(u, CHR::OFF_PENDING_GOLD), 0);
    }
    EXPECT_EQ(i64(sys_para, SP::OFF_PENDING_POOL_EXP), 0);
    EXPECT_EQ(i64(sys_para, SP::OFF_PENDING_GOLD), 0);

    // The training rooms give at least 1, and nothing during a mission.
    pool_exp_bonus(0);
    EXPECT_EQ(i64(g, CHR::OFF_EXP), 6);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    pool_exp_bonus(1000);
    EXPECT_EQ(i64(g, CHR::OFF_EXP), 6);
}

// Gold of a defeat that no unit dealt is noted for the battle and cleared at the sharing, unpaid: experience has
// the pool to go to, gold has none. The units' gold is paid.
TEST_F(BattleExp, GoldNotedWithoutAUnitIsClearedUnpaid) {
    const int64_t gold = i64(sys_para, SP::OFF_GOLD);
    btl_gold_pending_add(nullptr, 30);
    btl_gold_pending_add(earner, 40);
    btl_exp_pending_add(nullptr, 20);
    EXPECT_EQ(i64(sys_para, SP::OFF_PENDING_GOLD), 30);
    btl_exp_share();
    EXPECT_EQ(i64(sys_para, SP::OFF_GOLD) - gold, 40);
    EXPECT_EQ(i64(sys_para, SP::OFF_PENDING_GOLD), 0);
    EXPECT_EQ(pool_of(), 20); // while the experience noted without a unit reached the pool
}

TEST_F(BattleExp, NotingWithTrialBonusTurnPercentagesAndRooms) {
    uint8_t* bonus = trial(12, 3, 3);               // a trial that triples experience
    plat::wr_u32(sys_para, SP::OFF_BONUS_TURNS, 2); // the power charge's bonus turns run
    plat::wr_u16(sys_para, SP::OFF_EXP_PCT, 150);
    plat::wr_u16(sys_para, SP::OFF_EXP_GOLD_PCT, 50);
    plat::wr_u16(sys_para, SP::OFF_EXP_GOLD_PCT + 2, 10); // the mission's percentage, not used outside one

    btl_exp_pending_add(nullptr, 100); // 100 x 3 x 2 x 150 % x 50 %
    EXPECT_EQ(i64(sys_para, SP::OFF_PENDING_POOL_EXP), 450);
    plat::wr_i32(bonus, QUEST::OFF_BONUS_KIND, 2); // and one that doubles gold
    plat::wr_i32(bonus, QUEST::OFF_FACTOR, 2);
    btl_gold_pending_add(nullptr, 100); // 100 x 2 x 2 x 50 %
    EXPECT_EQ(i64(sys_para, SP::OFF_PENDING_GOLD), 200);

    // The earner stands in the experience room (25) with ability 918 (25): 150 %.
    castle_seat_set(earner, 19);
    plat::wr_i32(earner, CHR::OFF_SPECIAL_SKILLS, 918);
    EXPECT_EQ(chr_bonus_pct_a(earner), 150);
    EXPECT_EQ(chr_bonus_pct_b(earner), 0);
    plat::wr_i32(bonus, QUEST::OFF_BONUS_KIND, 3);
    plat::wr_i32(bonus, QUEST::OFF_FACTOR, 3);
    btl_exp_pending_add(earner, 100);
    EXPECT_EQ(i64(earner, CHR::OFF_PENDING_EXP), 675);
    EXPECT_EQ(i64(earner, CHR::OFF_LIFETIME_EXP), 675);
    // Acting with skill 451 doubles the gold; the gold room gives 125 %.
    castle_seat_set(a, 18);
    plat::wr_i32(a, CHR::OFF_SEL_SKILL, 451);
    plat::wr_i32(bonus, QUEST::OFF_BONUS_KIND, 2);
    plat::wr_i32(bonus, QUEST::OFF_FACTOR, 2);
    btl_gold_pending_add(a, 100);
    EXPECT_EQ(i64(a, CHR::OFF_PENDING_GOLD), 500);
    EXPECT_EQ(i64(a, CHR::OFF_LIFETIME_GOLD), 500);

    // Sums saturate.
    plat::wr_i64(earner, CHR::OFF_PENDING_EXP, SAT_CAP - 1);
    btl_exp_pending_add(earner, INT64_MAX);
    EXPECT_EQ(i64(earner, CHR::OFF_PENDING_EXP), SAT_CAP);
}

} // namespace
