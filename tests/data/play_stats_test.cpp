// The play statistics: knock-out tallies, the shop total, re-actions in a turn, turns and advance streaks.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/play_stats.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

int64_t world(uint32_t off) {
    return plat::rd_i64(sys_para, off);
}
uint32_t world32(uint32_t off) {
    return plat::rd_u32(sys_para, off);
}

class PlayStats : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        unit = unit_make(300, 8);
    }
    uint8_t* unit = nullptr;
};

// Each tally adds one to its world counters and to the unit's; nothing else changes.
TEST_F(PlayStats, KnockOutTallies) {
    using Offs = std::vector<uint32_t>;
    const struct {
        const char* name;
        std::function<void(uint8_t*)> call;
        Offs world, unit;
    } cases[] = {
        {"trampled while advancing",
         stat_trample_unit,
         {SP::OFF_STAT_KO_OVERRUN, SP::OFF_STAT_KO_ALL, SP::OFF_STAT_CASTLE_TRAMPLES},
         {CHR::OFF_KO_COUNT_A, CHR::OFF_KO_COUNT_TRAMPLED}},
        {"trampled", stat_trample, {SP::OFF_STAT_CASTLE_TRAMPLES, SP::OFF_STAT_KO_TRAMPLED}, {}},
        {"defeated on the stage",
         stat_stage_defeat,
         {SP::OFF_STAT_KO_ALL, SP::OFF_STAT_KO_STAGE},
         {CHR::OFF_KO_COUNT_STAGE_B, CHR::OFF_KO_COUNT_STAGE}},
        {"fallen at a turn start",
         stat_turn_defeat,
         {SP::OFF_STAT_KO_ALL, SP::OFF_STAT_KO_TURN},
         {CHR::OFF_KO_COUNT_A, CHR::OFF_KO_COUNT_TURN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_clear();
        unit = unit_make(300, 8);
        plat::wr_i64(sys_para, c.world.front(), SAT_CAP); // saturated counts stay at the cap
        c.call(unit);
        for (uint32_t off : c.world) EXPECT_EQ(world(off), off == c.world.front() ? SAT_CAP : 1) << off;
        for (uint32_t off : c.unit) EXPECT_EQ(plat::rd_i64(unit, off), 1) << off;
    }
    EXPECT_EQ(world32(SP::OFF_COUNT_TRAMPLES), 0u);
    stat_trample(unit);
    EXPECT_EQ(world32(SP::OFF_COUNT_TRAMPLES), 1u);
    plat::wr_u32(unit, CHR::OFF_KIND, 661); // the walking castle itself
    stat_trample(unit);
    EXPECT_EQ(world32(SP::OFF_COUNT_TRAMPLES), 1u);
}

TEST_F(PlayStats, TheShopTotal) {
    shop_purchase_total = 300;
    EXPECT_EQ(stat_shop_total_add(), 300u);
    shop_purchase_total = 0x100000010;
    EXPECT_EQ(stat_shop_total_add(), 0x10u + 300u); // the low 32 bits
    EXPECT_EQ(world(SP::OFF_STAT_SHOP_TOTAL), 0x100000010 + 300);
    shop_purchase_total = 0;
}

TEST_F(PlayStats, ReactionsInATurn) {
    uint8_t* other = unit_make(301, 8, "ほか", 246);
    stat_reaction_count(unit);
    stat_reaction_count(unit);
    EXPECT_EQ(plat::rd_i64(unit, CHR::OFF_TURN_REACTIONS), 2);
    EXPECT_EQ(plat::rd_i64(unit, CHR::OFF_REACTIONS_BEST), 2);
    EXPECT_EQ(world(SP::OFF_REACTION_RECORD), 2);
    EXPECT_EQ(world32(SP::OFF_REACTION_RECORD_UNIT), 300u);
    EXPECT_EQ(world32(SP::OFF_REACTIONS_MOST), 2u);
    stat_reaction_count(other); // below the record
    EXPECT_EQ(world32(SP::OFF_REACTION_RECORD_UNIT), 300u);
    // The per-game most is held to 99,999; the record itself is not.
    plat::wr_i64(other, CHR::OFF_TURN_REACTIONS, 150'000);
    stat_reaction_count(other);
    EXPECT_EQ(world32(SP::OFF_REACTIONS_MOST), 99'999u);
    EXPECT_EQ(world(SP::OFF_REACTION_RECORD), 150'001);
    EXPECT_EQ(world32(SP::OFF_REACTION_RECORD_UNIT), 301u);
}

TEST_F(PlayStats, TurnsAndAdvanceStreaks) {
    stat_turn_pass();
    stat_turn_pass();
    EXPECT_EQ(world(SP::OFF_TURN_COUNT), 2);
    EXPECT_EQ(world(SP::OFF_TURN_COUNTER), 2);
    EXPECT_EQ(world(SP::OFF_ENCOUNTER_HOLD), 2);
    EXPECT_EQ(world32(SP::OFF_COUNT_TURNS), 2u);
    EXPECT_EQ(world32(SP::OFF_COUNT_TURNS_B), 2u);
    stat_turn_end_streaks(); // two turns held: no streak, but the turns held are a best
    EXPECT_EQ(world(SP::OFF_ADVANCE_STREAK), 0);
    EXPECT_EQ(world(SP::OFF_STAT_HELD_TURNS_BEST), 2);
    EXPECT_EQ(world(SP::OFF_ENCOUNTER_HOLD), 0);
    EXPECT_EQ(world32(SP::OFF_ADVANCED_FLAG), 1u);
    EXPECT_EQ(world32(SP::OFF_COUNT_ADVANCES), 1u);
    stat_turn_pass();
    stat_turn_end_streaks(); // advancing again within a turn
    stat_turn_end_streaks();
    EXPECT_EQ(world(SP::OFF_ADVANCE_STREAK), 2);
    EXPECT_EQ(world(SP::OFF_STAT_ADVANCE_STREAK_BEST), 2);
    EXPECT_EQ(world32(SP::OFF_COUNT_ADVANCES), 3u);
    EXPECT_EQ(world32(SP::OFF_COUNT_ADVANCES_B), 3u);
    stat_turn_pass(); // advanced this turn: the advance count stays
    EXPECT_EQ(world32(SP::OFF_COUNT_ADVANCES), 3u);
    EXPECT_EQ(world32(SP::OFF_ADVANCED_FLAG), 0u);
    stat_turn_pass(); // a turn without an advance starts it again
    EXPECT_EQ(world32(SP::OFF_COUNT_ADVANCES), 0u);
    // During a mission only the turn counts move.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    const int64_t held = world(SP::OFF_ENCOUNTER_HOLD);
    stat_turn_pass();
    EXPECT_EQ(world(SP::OFF_TURN_COUNT), 6);
    EXPECT_EQ(world(SP::OFF_ENCOUNTER_HOLD), held);
    EXPECT_EQ(world32(SP::OFF_COUNT_TURNS), 5u);
}

} // namespace
