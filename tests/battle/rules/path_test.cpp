// The straight-run path over a distance map: its cells, the tie rules, the cut, and the coordinates it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_path.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "rules_world.hpp"

namespace path_test {

constexpr int32_t kMove = 12;

std::vector<int32_t> path_cells() {
    return {btl_path.cells, btl_path.cells + btl_path.length};
}

// Distances over an open home field from (x, y), with the cells of `walls` closed.
const int32_t* open_field_from(int32_t x, int32_t y, std::vector<int32_t> walls = {}) {
    static int32_t dist[BTL_CELL_MAP];
    int32_t pass[BTL_CELL_MAP];
    btl_pass_map(pass);
    for (int32_t c : walls) pass[c] = 0;
    btl_dist_map(btl_cell(x, y), pass, dist);
    return dist;
}

using Path = RulesWorld;

TEST_F(Path, StraightRunsAndTheirTies) {
    struct Case {
        const char* what;
        int32_t x0, y0, x1, y1, max_steps;
        std::vector<int32_t> walls;
        std::vector<int32_t> cells;
        int32_t steps, answer;
    } cases[] = {
        {"a straight line is one run",
         12,
         3,
         9,
         3,
         -1,
         {},
         {btl_cell(11, 3), btl_cell(10, 3), btl_cell(9, 3)},
         3,
         btl_cell(9, 3)},
        {"cut to the steps allowed",
         12,
         3,
         9,
         3,
         2,
         {},
         {btl_cell(11, 3), btl_cell(10, 3), btl_cell(9, 3)},
         2,
         btl_cell(10, 3)},
        // Two candidates of level 1 both give a run of 2: the first in scan order wins, and the path turns down.
        {"equal runs: the first candidate in scan order",
         5,
         3,
         7,
         5,
         -1,
         {},
         {btl_cell(6, 3), btl_cell(6, 4), btl_cell(6, 5), btl_cell(7, 5)},
         4,
         btl_cell(7, 5)},
        // The second candidate's run right is longer than either run of the first.
        {"the longest run of any candidate",
         5,
         3,
         7,
         4,
         -1,
         {},
         {btl_cell(5, 4), btl_cell(6, 4), btl_cell(7, 4)},
         3,
         btl_cell(7, 4)},
        {"around a wall",
         5,
         3,
         8,
         3,
         -1,
         {btl_cell(6, 3), btl_cell(7, 3)},
         {btl_cell(5, 2), btl_cell(6, 2), btl_cell(7, 2), btl_cell(8, 2), btl_cell(8, 3)},
         5,
         btl_cell(8, 3)},
        {"no cut at a negative count", 2, 0, 15, 6, -7, {}, {}, 19, btl_cell(15, 6)},
        {"cut to 0 steps", 12, 3, 9, 3, 0, {}, {btl_cell(11, 3), btl_cell(10, 3), btl_cell(9, 3)}, 0, -1},
        {"the start itself has no distance", 12, 3, 12, 3, -1, {}, {}, 0, -1},
        {"a closed goal", 12, 3, 1, 3, -1, {}, {}, 0, -1},
        {"an unreachable goal", 12, 3, 2, 0, -1, {btl_cell(3, 0), btl_cell(2, 1)}, {}, 0, -1},
    };
    for (const Case& c : cases) {
        const int32_t* dist = open_field_from(c.x0, c.y0, c.walls);
        EXPECT_EQ(btl_path_next(c.x0, c.y0, c.x1, c.y1, c.max_steps, dist), c.answer) << c.what;
        if (!c.cells.empty()) {
            EXPECT_EQ(path_cells(), c.cells) << c.what;
        }
        EXPECT_EQ(btl_path.steps, c.steps) << c.what;
    }
}

TEST_F(Path, AUnitOnTheSpawnEdgeWalksIn) {
    const int32_t* dist = open_field_from(16, 3);
    EXPECT_EQ(btl_path_next(16, 3, 13, 3, -1, dist), btl_cell(13, 3));
    EXPECT_EQ(path_cells(), (std::vector<int32_t>{btl_cell(15, 3), btl_cell(14, 3), btl_cell(13, 3)}));
}

// The strip is 22 columns by 7 rows: rows and columns past it, and negative ones, give no path and read nothing of
// the map (whose 256 cells would end at row 11).
TEST_F(Path, CoordinatesOutsideTheStripAreRefused) {
    const int32_t* dist = open_field_from(5, 3);
    struct Case {
        int32_t x0, y0, x1, y1;
    } cases[] = {
        {-1, 3, 8, 3}, {5, -1, 8, 3}, {5, 3, -1, 3}, {5, 3, 8, -1}, {5, 3, 8, 7},  {5, 7, 8, 3},
        {5, 3, 8, 12}, {5, 12, 8, 3}, {5, 3, 8, 19}, {22, 3, 8, 3}, {5, 3, 22, 3}, {5, 3, 19, 19},
    };
    for (const Case& c : cases) {
        btl_path.length = btl_path.steps = 99;
        EXPECT_EQ(btl_path_next(c.x0, c.y0, c.x1, c.y1, -1, dist), -1)
            << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        EXPECT_EQ(btl_path.length, 0);
        EXPECT_EQ(btl_path.steps, 0);
    }
}

TEST_F(Path, FromTheActingUnitOverItsBlockedDistances) {
    uint8_t* u = BattleUnit(30).side(2).cell(12, 3).stat(kMove, 2).make();
    BattleUnit(8).side(1).cell(10, 3).make();
    btl_reach_maps(u);
    btl_actor = unit_id(u);
    // The party unit in the way: around it, cut to the movement of 2.
    EXPECT_EQ(btl_path_from_actor(9, 3), btl_cell(11, 2));
    EXPECT_EQ(btl_path.steps, 2);
    btl_actor = -1;
    EXPECT_EQ(btl_path_from_actor(9, 3), -1);
    EXPECT_EQ(btl_path.steps, 0);
}

} // namespace path_test
