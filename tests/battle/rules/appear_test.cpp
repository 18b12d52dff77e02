// The appearance of new enemies: placed hidden, blinking every 4 ticks, then standing.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "battle/rules/btl_appear.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "data/chr_para_layout.hpp"
#include "random_script.hpp"
#include "shell/common/frame_clock.hpp"
#include "spawn_world.hpp"

namespace {

class Appear : public SpawnWorld {
protected:
    void SetUp() override {
        SpawnWorld::SetUp();
        plat::wr_u32(sys_para, kEnemySequence, 1);
        plat::wr_i64(sys_para, kStageLevel, 5);
    }
    void TearDown() override { logic_ticks = 0; }
    static std::vector<uint32_t> states() {
        std::vector<uint32_t> out;
        for (const Placed& p : enemies()) out.push_back(p.state);
        return out;
    }
};

// Frames of 3 ticks bring the timer to 27, then one of 5 to 32: its quarter steps from 6 to 8 and never equals
// 7. Reaching the last quarter ends the blinking all the same.
TEST_F(Appear, UnevenFramesStillEndTheBlinking) {
    marker(4, 1);
    marker(6, 3);
    uint8_t* old = BattleUnit(30).side(2).cell(10, 2).make(); // standing before: never touched
    btl_appear_start();
    ASSERT_EQ(btl_play_state, kPlayAppear);
    EXPECT_EQ(btl_appear_update(), 0);
    ASSERT_EQ(btl_play_state, kPlayAppearBlink);
    EXPECT_EQ(btl_appear_count, 2);
    EXPECT_EQ(states(), (std::vector<uint32_t>{4, 5, 5})) << "placed hidden";

    std::vector<uint32_t> seen;
    std::vector<int32_t> timers;
    for (int32_t frames = 0; frames < 100; frames++) {
        logic_ticks = btl_timer >= 27 ? 5 : 3;
        timers.push_back(btl_timer);
        const int32_t done = btl_appear_update();
        seen.push_back(states()[1]);
        if (done) break;
    }
    EXPECT_EQ(btl_play_state, kPlayAppearDone);
    EXPECT_EQ(timers, (std::vector<int32_t>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 32, 37}));
    // Hidden while the timer's quarter is odd; the frame of 32 ends the blinking, the next stands them all.
    EXPECT_EQ(seen, (std::vector<uint32_t>{4, 4, 5, 4, 5, 5, 4, 5, 4, 4, 4, 4}));
    EXPECT_EQ(states(), (std::vector<uint32_t>{4, 4, 4}));
    EXPECT_EQ(plat::rd_u32(old, CHR::OFF_STATE), CHR::STATE_STANDING);
    EXPECT_EQ(btl_appear_update(), 1) << "over, and stays so";
}

TEST_F(Appear, NothingNewEndsAtOnce) {
    BattleUnit(30).side(2).cell(10, 2).state(CHR::STATE_PLACED).away().make(); // cleared away, not shown
    btl_appear_start();
    EXPECT_EQ(btl_appear_update(), 1);
    EXPECT_EQ(btl_play_state, kPlayAppearDone);
    EXPECT_EQ(btl_appear_count, 0);
    btl_play_state = kPlayIdle;
    EXPECT_EQ(btl_appear_update(), 0) << "outside its states it does nothing";
}

// Stage after stage and reinforcement after reinforcement, every new enemy takes a cell of its own.
TEST_F(Appear, NoTwoSpawnedUnitsShareACell) {
    home_strip_kinds();
    kept_table_fresh();
    for (int32_t c = 0; c < 16; c += 3) marker(c, c % 7);
    for (uint32_t cell = 0; cell < 7 * 22; cell++) plat::wr_u32(sys_para, kPassMask + 4 * cell, 1); // masked ground
    RandomScript script;
    for (int32_t round = 0; round < 6; round++) {
        plat::wr_u32(sys_para, kStageMask, round % 2);
        btl_appear_start();
        for (int32_t f = 0; f < 60 && btl_appear_update() == 0; f++) logic_ticks = 4;
        btl_spawn_enemies(round % 2);
        btl_spawn_column(16);
    }
    btl_spawn_initial();
    std::set<std::pair<int32_t, int32_t>> cells;
    const std::vector<Placed> all = enemies();
    EXPECT_GT(all.size(), 10u);
    for (const Placed& p : all) EXPECT_TRUE(cells.insert({p.col, p.row}).second) << p;
}

} // namespace
