// The acting unit's walk over frames: half-steps of 32 time units, the held icon that follows it, arrival with the
// HP and MP some units regain and the cells they count.
#include <gtest/gtest.h>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_path.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_walk.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "ui/toolkit/held_icon.hpp"

namespace walk_test {

constexpr int32_t kMove = 12;
constexpr uint32_t kHpWalking = 22, kMpWalking = 23, kCountsCells = 31;

class Walk : public RulesWorld {
protected:
    void SetUp() override {
        RulesWorld::SetUp();
        measured_fps = 60;
        sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] = 0;
        btl_map_ofs_x = 40;
        btl_map_ofs_y = 100;
    }
    void TearDown() override {
        measured_fps = 0;
        sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] = 0;
        btl_map_ofs_x = btl_map_ofs_y = 0;
    }
    // The unit becomes the acting unit with its maps built and starts walking to the goal.
    static void start(uint8_t* u, int32_t goal) {
        btl_reach_maps(u);
        btl_actor = unit_id(u);
        btl_act_goal = goal;
        btl_walk_start();
    }
    // Frames until the walk reports its end (at most 200).
    static int32_t frames_to_arrive() {
        for (int32_t f = 1; f <= 200; f++)
            if (btl_walk_step() == 1) return f;
        return -1;
    }
};

TEST_F(Walk, FourFramesACellAtSixtyFramesASecond) {
    uint8_t* u = BattleUnit(30).side(2).cell(12, 3).stat(kMove, 3).make();
    start(u, btl_cell(9, 3));
    ASSERT_EQ(btl_path.steps, 3);

    // Frame 1: the icon is picked up, half-way to (11, 3); the unit walks but still stands on its cell.
    EXPECT_EQ(btl_walk_step(), 0);
    EXPECT_EQ(chr_drag.active, 1);
    EXPECT_EQ(chr_drag.unit_id, unit_id(u));
    EXPECT_EQ(btl_unit::state(u), CHR::STATE_WALKING);
    EXPECT_EQ(chr_drag.icon_x, 40 + (12 * 80 + 11 * 80) / 2);
    EXPECT_EQ(chr_drag.icon_y, 100 + 3 * 80);
    EXPECT_EQ(btl_unit::col(u), 12);
    // Frame 2 ends the first half; frame 3 stands on (11, 3) with the icon on it.
    EXPECT_EQ(btl_walk_step(), 0);
    EXPECT_EQ(btl_walk_step(), 0);
    EXPECT_EQ(btl_unit::col(u), 11);
    EXPECT_EQ(chr_drag.icon_x, 40 + 11 * 80);
    EXPECT_EQ(btl_walk.step, 0);
    EXPECT_EQ(btl_walk_step(), 0);
    EXPECT_EQ(btl_walk.step, 1) << "two half-steps make a step";

    // Eight frames more: arrival on the twelfth, standing (state 4) on the goal, moved, the icon let go.
    int32_t f = 4;
    while (btl_walk_step() == 0) f++;
    EXPECT_EQ(f + 1, 12);
    EXPECT_EQ(btl_unit::state(u), CHR::STATE_STANDING);
    EXPECT_EQ(btl_unit::col(u), 9);
    EXPECT_EQ(btl_unit::row(u), 3);
    EXPECT_EQ(u[CHR::OFF_MOVED], 1);
    EXPECT_EQ(chr_drag.active, 0);
}

TEST_F(Walk, FrameRatesAndTheFastSetting) {
    struct Case {
        const char* what;
        int32_t fps;
        bool fast;
        int32_t frames;
    } cases[] = {
        {"60 frames a second: four frames a cell", 60, false, 12},
        {"30 frames a second: two", 30, false, 6},
        {"12 frames a second: a whole step each frame", 12, false, 3},
        {"the fast setting: a whole step each frame", 60, true, 3},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        measured_fps = c.fps;
        sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] = c.fast ? 1 : 0;
        uint8_t* u = BattleUnit(30).side(2).cell(12, 3).stat(kMove, 3).make();
        start(u, btl_cell(9, 3));
        EXPECT_EQ(frames_to_arrive(), c.frames) << c.what;
        EXPECT_EQ(btl_cell(btl_unit::col(u), btl_unit::row(u)), btl_cell(9, 3)) << c.what;
        EXPECT_EQ(btl_unit::state(u), CHR::STATE_STANDING) << c.what;
    }
}

TEST_F(Walk, WhatTheWalkGivesBackOnArrival) {
    struct Case {
        const char* what;
        uint32_t flag;
        int64_t level, hp, mp;
        int64_t want_hp, want_mp;
        uint32_t want_cells;
    } cases[] = {
        {"level 27 walking 4 cells regains 4 x 5 HP", kHpWalking, 27, 50, 5, 70, 5, 0},
        {"never above the maximum", kHpWalking, 27, 95, 5, 100, 5, 0},
        {"MP walking regains 1 a cell", kMpWalking, 27, 50, 5, 50, 9, 0},
        {"and never above the maximum", kMpWalking, 27, 50, 8, 50, 10, 0},
        {"the walked cells are counted", kCountsCells, 27, 50, 5, 50, 5, 4 + 7},
        {"no flag, nothing", 99, 27, 50, 5, 50, 5, 7},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        BattleUnit spec(8);
        spec.side(1).cell(6, 2).stat(kMove, 4).level(c.level).hp(c.hp).mp(c.mp);
        if (c.flag != 99) spec.counter(c.flag, 1);
        uint8_t* u = spec.make();
        plat::wr_u32(u, CHR::OFF_MAP_JOB_POINTS, 7);
        start(u, btl_cell(10, 2));
        ASSERT_EQ(btl_path.steps, 4) << c.what;
        EXPECT_GT(frames_to_arrive(), 0);
        EXPECT_EQ(btl_unit::hp(u), c.want_hp) << c.what;
        EXPECT_EQ(btl_unit::mp(u), c.want_mp) << c.what;
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_MAP_JOB_POINTS), c.want_cells ? c.want_cells : 7u) << c.what;
    }
}

TEST_F(Walk, AWalkWithoutAPathEndsWhereItStarted) {
    uint8_t* u = BattleUnit(30).side(2).cell(12, 3).stat(kMove, 3).make();
    BattleUnit(8).side(1).cell(4, 3).make();
    start(u, btl_cell(4, 3)); // a cell with a unit on it has no blocked distance
    EXPECT_EQ(btl_path.steps, 0);
    EXPECT_EQ(btl_walk_step(), 1);
    EXPECT_EQ(btl_cell(btl_unit::col(u), btl_unit::row(u)), btl_cell(12, 3));
    EXPECT_EQ(btl_unit::state(u), CHR::STATE_STANDING);
    EXPECT_EQ(chr_drag.active, 0); // never picked up

    // A goal of -1 is no cell, and a missing actor ends the walk at once.
    start(u, -1);
    EXPECT_EQ(btl_path.steps, 0);
    EXPECT_EQ(btl_walk_step(), 1);
    btl_actor = -1;
    EXPECT_EQ(btl_walk_step(), 1);
}

} // namespace walk_test
