// The AI's trial runs: the class and the rating of one target, the value of every cell, and what a run leaves alone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai_world.hpp"
#include "battle/rules/ai/btl_ai_simulate.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"

namespace {

// An own-side gift of 3/10 of the actor's HP, a sure buff of the own side, and the steal (a 20 % chance).
constexpr int32_t kGiveHp = 485, kBuff = 103, kSteal = 442, kSweep = 413;
constexpr int32_t kOwnSide = 12, kFoes = 5;

class Simulate : public AiWorld {
protected:
    void SetUp() override {
        AiWorld::SetUp();
        action(kGiveHp).effect(5).area(kOwnSide).target_kind(3);
        action(kBuff).effect(8).area(kOwnSide).target_kind(3).status(kStatusDefenceUp).turns(3).level(2);
        action(kSteal).effect(8).area(kFoes).target_kind(3);
        action(kSweep).effect(1).area(kFoes).target_kind(3);
    }
    static void set_hp(uint8_t* u, int64_t hp) { plat::wr_i64(u, CHR::OFF_HP, hp); }
    static void use(uint8_t* u, int32_t skill) { plat::wr_i32(u, CHR::OFF_SEL_SKILL, skill); }
};

// A blow of attack 60 on defence 20 takes 24 at least and 25 at most.
TEST_F(Simulate, HarmByTheLeastAndTheGreatestDamage) {
    uint8_t* e = enemy(9, 3);
    uint8_t* p = member(8, 3);
    struct Case {
        const char* what;
        int64_t hp;
        int32_t cls, rating;
    } cases[] = {
        {"the least damage fells it", 24, 2, 0},
        {"only the greatest does", 25, 1, 1},
        {"neither: it keeps 2 of 100", 26, 0, 2},
        {"it keeps 76 of its 100", 100, 0, 76},
    };
    for (const Case& c : cases) {
        set_hp(p, c.hp);
        EXPECT_EQ(btl_ai_simulate(e, p), c.cls) << c.what;
        EXPECT_EQ(btl_ai_simulate_cell(e, p), c.rating) << c.what;
        EXPECT_EQ(btl_ai_rate_target(e, p), c.rating) << c.what;
        EXPECT_EQ(btl_ai_simulate_fwd(unit_id(e), unit_id(p)), c.cls) << c.what;
    }
    // A blow that hardly hurts (1 at least) rates 200; a unit without HP left is as good as felled.
    plat::wr_i64(p, CHR::OFF_BATTLE + 8 * kDefence, 1000);
    plat::wr_i64(p, CHR::OFF_FINAL + 8 * kDefence, 1000);
    set_hp(p, 100);
    EXPECT_EQ(btl_ai_simulate_cell(e, p), 200);
    // No target: nothing to gain.
    EXPECT_EQ(btl_ai_simulate(e, nullptr), 0);
    EXPECT_EQ(btl_ai_simulate_cell(e, nullptr), 0);
    EXPECT_EQ(btl_ai_simulate_fwd(unit_id(e), 4095), 0);
}

// The gift of 3/10 of 80 HP is 24.
TEST_F(Simulate, RecoveryByWhatFillsTheTarget) {
    uint8_t* giver = BattleUnit(30).side(2).cell(9, 3).hp(80).skill(kGiveHp).automatic().make();
    uint8_t* ally = enemy(10, 3);
    struct Case {
        const char* what;
        int64_t hp;
        int32_t cls, rating;
    } cases[] = {
        {"at full HP nothing is gained", 100, 0, 2000},
        {"the least gift fills it", 76, 2, 100},
        {"beyond the full", 90, 2, 114},
        {"half way", 50, 0, 74},
    };
    for (const Case& c : cases) {
        set_hp(ally, c.hp);
        EXPECT_EQ(btl_ai_simulate(giver, ally), c.cls) << c.what;
        EXPECT_EQ(btl_log_sim.outcome, 1u) << c.what;
        EXPECT_EQ(btl_ai_simulate_cell(giver, ally), c.rating) << c.what;
    }
}

TEST_F(Simulate, ChanceEffectsByTheirChance) {
    uint8_t* e = enemy(9, 3);
    uint8_t* p = member(8, 3);
    uint8_t* ally = enemy(10, 3);
    // The steal's 20 %: possible; blocked drops make it 0 %: not at all.
    use(e, kSteal);
    EXPECT_EQ(btl_ai_simulate(e, p), 1);
    EXPECT_EQ(btl_ai_simulate_cell(e, p), 80);
    sys_para[SP::OFF_DROP_BLOCK] = 1;
    EXPECT_EQ(btl_ai_simulate(e, p), 0);
    EXPECT_EQ(btl_ai_simulate_cell(e, p), 100);
    // A sure buff on an ally: certain.
    use(e, kBuff);
    EXPECT_EQ(btl_ai_simulate(e, ally), 2);
    EXPECT_EQ(btl_ai_simulate_cell(e, ally), 0);
}

// Every draw of a run comes from the random sources, but the run writes nothing a real action reads: current HP and
// MP, statuses, the real log and its lists, and which log is current.
TEST_F(Simulate, ARunLeavesCurrentValuesAndTheRealLogAlone) {
    uint8_t* e = enemy(9, 3);
    uint8_t* p = member(8, 3);
    set_hp(p, 20);
    btl_log_begin_real();
    btl_log_resolve_pair(unit_id(p), unit_id(e), kBlow); // an action waiting to be played back
    std::vector<uint8_t> real(sizeof btl_log_real);
    std::memcpy(real.data(), &btl_log_real, sizeof btl_log_real);
    auto kept = [](const uint8_t* u) {
        return std::vector<int64_t>{btl_unit::hp(u), btl_unit::mp(u), plat::rd_i64(u, CHR::OFF_STATUS_COUNT)};
    };
    const auto before_e = kept(e), before_p = kept(p);
    EXPECT_EQ(btl_ai_simulate(e, p), 2);
    EXPECT_EQ(btl_ai_simulate_cell(e, p), 0);
    EXPECT_EQ(btl_ai_simulate_all(e), 1);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(8, 3)], 10000);
    EXPECT_EQ(btl_log_cur, &btl_log_real);
    EXPECT_EQ(std::memcmp(real.data(), &btl_log_real, sizeof btl_log_real), 0);
    EXPECT_EQ(kept(e), before_e);
    EXPECT_EQ(kept(p), before_p);
    // A buff run: the ally's statuses stay as they were.
    use(e, kBuff);
    uint8_t* ally = enemy(10, 3);
    EXPECT_EQ(btl_ai_simulate(e, ally), 2);
    EXPECT_EQ(plat::rd_u32(ally, CHR::OFF_STATUS_COUNT), 0u);
}

// A target the run does not reach (out of the area's side) reads as untouched, whatever an earlier run left on it:
// no damage at all, which rates as a blow that hardly hurts.
TEST_F(Simulate, ATargetTheRunMissesReadsAsUntouched) {
    uint8_t* e = enemy(9, 3);
    uint8_t* p = member(8, 3);
    set_hp(p, 20);
    EXPECT_EQ(btl_ai_simulate(e, p), 2);
    use(e, kGiveHp); // an own-side gift aimed at a foe reaches nobody
    set_hp(p, 100);
    EXPECT_EQ(btl_ai_simulate(e, p), 0);
    EXPECT_EQ(btl_ai_simulate_cell(e, p), 200);
}

TEST_F(Simulate, TheValueOfEveryCell) {
    uint8_t* e = enemy(12, 3);
    uint8_t* felled = member(2, 0);
    uint8_t* maybe = member(8, 6);
    uint8_t* hurt = member(5, 3);
    set_hp(felled, 24);
    set_hp(maybe, 25);
    EXPECT_EQ(btl_ai_simulate_all(e), 1);
    // Damage: a sure kill, a possible one, 24 of 100 HP; every foe of the field is valued, nobody else.
    EXPECT_EQ(btl_ai_cell_values[btl_cell(2, 0)], 10000);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(8, 6)], 9900);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(5, 3)], 2400);
    int32_t valued = 0;
    for (int32_t v : btl_ai_cell_values) valued += v != -1;
    EXPECT_EQ(valued, 3);

    // A huge maximum takes the per cent first: 24 of 10,000,000,000 is worth the least, 1.
    plat::wr_i64(hurt, CHR::OFF_FINAL, 10000000000LL);
    plat::wr_i64(hurt, CHR::OFF_BATTLE, 10000000000LL);
    set_hp(hurt, 10000000000LL);
    EXPECT_EQ(btl_ai_simulate_all(e), 1);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(5, 3)], 1);

    // The own-side gift values the allies below full HP: 24 of the 60 missing, or all of what 10 miss.
    uint8_t* giver = BattleUnit(30).side(2).cell(13, 3).hp(80).skill(kGiveHp).automatic().make();
    uint8_t* low = enemy(14, 5);
    uint8_t* high = enemy(10, 1);
    set_hp(low, 40);
    set_hp(high, 90);
    EXPECT_EQ(btl_ai_simulate_all(giver), 1);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(14, 5)], 2400);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(10, 1)], 10000);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(12, 3)], -1) << "an ally at full HP";
    EXPECT_EQ(btl_ai_cell_values[btl_cell(5, 3)], -1) << "a foe";

    // Chance outcomes: the chance x 100.
    use(e, kSteal);
    EXPECT_EQ(btl_ai_simulate_all(e), 1);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(2, 0)], 2000);

    // Nothing reached anywhere: 0, and no cell valued.
    use(e, 0);
    EXPECT_EQ(btl_ai_simulate_all(e), 0);
    for (int32_t v : btl_ai_cell_values) ASSERT_EQ(v, -1);
    EXPECT_EQ(btl_ai_simulate_all(nullptr), 0);
}

// The random sweep strikes either side; it values no unit that acts on its own as the actor does.
TEST_F(Simulate, TheSweepSparesTheActorsOwnKind) {
    uint8_t* e = enemy(12, 3);
    use(e, kSweep);
    uint8_t* p = member(5, 3);
    uint8_t* ally = enemy(10, 3);
    EXPECT_EQ(btl_ai_simulate_all(e), 1);
    const std::vector<int32_t> damaged(btl_sim_tally.damaged.ids,
                                       btl_sim_tally.damaged.ids + btl_sim_tally.damaged.count);
    EXPECT_EQ(damaged, (std::vector<int32_t>{unit_id(p), unit_id(ally), unit_id(e)})) << "it strikes all three";
    EXPECT_GT(btl_ai_cell_values[btl_cell(5, 3)], 0);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(10, 3)], -1);
    EXPECT_EQ(btl_ai_cell_values[btl_cell(12, 3)], -1);
}

} // namespace
