// Where a unit that acts on its own walks: the rules over its maps, their tie rules and the runtime library's draws.
#include <gtest/gtest.h>

#include "ai_world.hpp"
#include "battle/rules/ai/btl_destination.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"

namespace {

using Destination = AiWorld;

TEST_F(Destination, AUnitThatMayNotMoveFindsNoCell) {
    uint8_t* e = enemy(12, 3, 0);
    member(8, 3);
    acting(e);
    const int32_t foe = btl_cell(8, 3);
    EXPECT_EQ(btl_ai_destination(e), -1);
    EXPECT_EQ(btl_ai_approach_at_reach(e, foe), -1);
    EXPECT_EQ(btl_ai_ring_near(e, foe), -1);
    EXPECT_EQ(btl_ai_ring_exact(e, foe), -1);
    EXPECT_EQ(btl_ai_leftmost_cell(e), -1);
    EXPECT_EQ(btl_ai_advance_left(e), -1);
    EXPECT_EQ(btl_ai_target_by_marks(e), -1);
}

TEST_F(Destination, ApproachAtReach) {
    // Reach 2: of the cells 2 from the foe at (6, 3), (8, 3) is reached soonest (4 steps); 3 are walked.
    uint8_t* e = enemy(12, 3, 3, 2);
    member(6, 3);
    acting(e);
    EXPECT_EQ(btl_ai_approach_at_reach(e, btl_cell(6, 3)), btl_cell(9, 3));

    // The foe's other cells at 2 taken (the unit stands on the fifth): the cell between them, at 1.
    battle_world_clear();
    e = enemy(4, 3, 3, 2);
    member(2, 3);
    for (auto [col, row] : {std::pair{3, 2}, {3, 4}, {2, 1}, {2, 5}}) enemy(col, row);
    acting(e);
    EXPECT_EQ(btl_ai_approach_at_reach(e, btl_cell(2, 3)), btl_cell(3, 3));
    EXPECT_EQ(btl_ai_approach_at_reach(e, -1), -1);
}

TEST_F(Destination, TheRingsAroundATarget) {
    uint8_t* e = enemy(12, 3);
    member(9, 3);
    acting(e);
    // At reach 1 the cell right of the foe takes 2 steps, every other one 3: it wins wherever the round starts.
    for (int start : {0, 1, 2, 3}) {
        RandomScript script;
        script.crt({start});
        EXPECT_EQ(btl_ai_ring_exact(e, btl_cell(9, 3)), btl_cell(10, 3)) << start;
        script.crt({start, start});
        EXPECT_EQ(btl_ai_ring_near(e, btl_cell(9, 3)), btl_cell(10, 3)) << start;
    }
    // Toward (9, 0) every ring cell is 3 steps off: the first of the round wins. Right: the path to (10, 0) stops
    // at (11, 1); below: the path to (9, 1) at (10, 2).
    RandomScript script;
    script.crt({0, 1});
    EXPECT_EQ(btl_ai_ring_exact(e, btl_cell(9, 0)), btl_cell(11, 1));
    EXPECT_EQ(btl_ai_ring_exact(e, btl_cell(9, 0)), btl_cell(10, 2));
}

TEST_F(Destination, OpenCellsNearATargetAndTheMarkedUnits) {
    uint8_t* e = enemy(12, 3);
    acting(e);
    {
        // (11, 1) and (10, 2) are both 3 steps off: visited from a random start, the last one visited is kept.
        RandomScript script;
        script.crt({0, 1});
        EXPECT_EQ(btl_ai_open_cell_near(e, btl_cell(10, 1)), btl_cell(10, 2));
        EXPECT_EQ(btl_ai_open_cell_near(e, btl_cell(10, 1)), btl_cell(11, 1));
    }
    EXPECT_EQ(btl_ai_open_cell_near(e, -1), -1);

    // Two foes it reaches after moving: (11, 5), 3 cells off, and (8, 3), 4 off. The nearer one's open cells (11, 4)
    // and (12, 5) are 2 steps off, before the other's (9, 3) at 3: it becomes the unit's target.
    const int32_t near = unit_id(member(11, 5));
    member(8, 3);
    acting(e);
    ASSERT_EQ(btl_mark_map[btl_cell(11, 5)], 2);
    ASSERT_EQ(btl_mark_map[btl_cell(8, 3)], 2);
    RandomScript script;
    script.crt({0, 1, 0, 0, 0}); // distance 3 group, its open cell, distance 4 group, its open cell, the pick
    EXPECT_EQ(btl_ai_target_by_marks(e), btl_cell(11, 4));
    EXPECT_EQ(script.crt_left(), 0u);
    EXPECT_EQ(plat::rd_i32(e, CHR::OFF_AI_TARGET), near);
}

// A sweep lands beyond its aim: the open cell near a foe is one its blow lands on him from, never the cell beside
// him.
TEST_F(Destination, AnOpenCellNearAFoeIsOneTheSweepStrikesHimFrom) {
    action(kBlow).effect(1).area(2).target_kind(3);
    uint8_t* e = enemy(12, 3);
    member(9, 3);
    acting(e);
    // Every start of the random visit: each cell found is one step off and strikes him; (11, 3), two from him, is
    // among them, the cell beside him never.
    bool straight_ahead = false;
    for (int32_t start = 0; start < 8; start++) {
        RandomScript script;
        script.crt({start});
        const int32_t cell = btl_ai_open_cell_near(e, btl_cell(9, 3));
        ASSERT_GE(cell, 0);
        EXPECT_EQ(btl_dist_blocked[cell], 1) << "start " << start;
        EXPECT_NE(cell, btl_cell(10, 3)) << "start " << start;
        btl_strike_reach_lay(e);
        EXPECT_TRUE(btl_strike_covers(cell, btl_cell(9, 3))) << "start " << start;
        straight_ahead = straight_ahead || cell == btl_cell(11, 3);
    }
    EXPECT_TRUE(straight_ahead);
}

TEST_F(Destination, TheNearestReachableCellAndTheFoes) {
    // A stage whose ground is row 3 from column 5 to 12, and the cells above and below (8, 3) and (9, 3).
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    for (int32_t cell :
         {btl_cell(8, 2), btl_cell(8, 4), btl_cell(9, 2), btl_cell(9, 4), btl_cell(5, 3), btl_cell(6, 3),
          btl_cell(7, 3), btl_cell(8, 3), btl_cell(9, 3), btl_cell(10, 3), btl_cell(11, 3), btl_cell(12, 3)})
        plat::wr_u32(sys_para, SP::OFF_PASS_MASK + 4 * static_cast<uint32_t>(cell), 1);
    uint8_t* e = enemy(12, 3);
    member(8, 3);
    acting(e);
    // Three cells one from the foe, met in the order (8, 2), (9, 3), (8, 4): a coin for each tie.
    RandomScript script;
    script.crt({1, 0});
    int32_t d = -1;
    EXPECT_EQ(btl_nearest_reachable(btl_cell(8, 3), &d), btl_cell(9, 3));
    EXPECT_EQ(d, 1);
    script.crt({0, 1});
    EXPECT_EQ(btl_ai_toward_foe(e), btl_cell(8, 4));
    EXPECT_EQ(script.crt_left(), 0u);
    EXPECT_EQ(btl_nearest_reachable(-1, &d), -1);
    EXPECT_EQ(d, -1);
}

TEST_F(Destination, TheLeftmostColumnAndTheHomeEdge) {
    uint8_t* e = enemy(5, 3);
    acting(e);
    EXPECT_EQ(btl_ai_leftmost_cell(e), btl_cell(2, 3)) << "its own row";
    EXPECT_EQ(btl_ai_advance_left(e), btl_cell(2, 3));

    // Its row taken in column 2: one of (2, 2) and (2, 4), drawn.
    battle_world_clear();
    e = enemy(4, 3);
    member(2, 3);
    acting(e);
    RandomScript script;
    script.crt({1});
    EXPECT_EQ(btl_ai_leftmost_cell(e), btl_cell(2, 4));
    // Toward column 2: (2, 2), the upper of the two nearest.
    EXPECT_EQ(btl_ai_advance_left(e), btl_cell(2, 2));

    // A unit in column 1 looks no further left; on a stage whose columns 2-5 are closed, column 6 is the edge.
    battle_world_clear();
    e = enemy(1, 3);
    acting(e);
    EXPECT_EQ(btl_ai_leftmost_cell(e), -1);
    battle_world_clear();
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    for (int32_t row = 0; row < 7; row++)
        for (int32_t col = 6; col < 16; col++)
            plat::wr_u32(sys_para, SP::OFF_PASS_MASK + 4 * static_cast<uint32_t>(btl_cell(col, row)), 1);
    e = enemy(12, 3);
    acting(e);
    EXPECT_EQ(btl_ai_advance_left(e), btl_cell(9, 3));
}

TEST_F(Destination, TheDestinationByMarksThenByTargets) {
    uint8_t* e = enemy(12, 3);
    member(8, 3);
    acting(e);
    // A foe reached after moving: at reach 1 from it.
    ASSERT_EQ(btl_mark_map[btl_cell(8, 3)], 2);
    EXPECT_EQ(btl_ai_destination(e), btl_cell(9, 3));
    // A unit it could act on without moving (never marked by the rules) would come first, over the through map.
    btl_mark_map[btl_cell(4, 0)] = 1;
    EXPECT_EQ(btl_ai_destination(e), btl_cell(10, 2));

    // A foe far off: the ring around it, the path cut to 3 steps.
    battle_world_clear();
    e = enemy(12, 3);
    member(4, 3);
    acting(e);
    RandomScript script;
    script.crt({0, 0}); // the bucket's start, the ring's first direction (right: (5, 3))
    EXPECT_EQ(btl_ai_destination(e), btl_cell(9, 3));
    EXPECT_EQ(script.crt_left(), 0u);

    // Nobody to target: nowhere.
    battle_world_clear();
    e = enemy(12, 3);
    acting(e);
    EXPECT_EQ(btl_ai_destination(e), -1);
}

} // namespace
