// How far a unit may move, the ground of the battle, a unit's distance maps and move range, the units it could act
// on after moving, and the chests beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace move_test {

constexpr int32_t kMove = 12, kReach = 13;
constexpr int32_t kBlow = 1; // a blow at any foe within the first reach value

class Move : public RulesWorld {
protected:
    void SetUp() override {
        RulesWorld::SetUp();
        action(kBlow).effect(1).area(5).target_kind(3);
    }
    static std::vector<int32_t> cells_of(const int32_t* map, int32_t value) {
        std::vector<int32_t> out;
        for (int32_t c = 0; c < BTL_CELL_MAP; c++)
            if (map[c] == value) out.push_back(c);
        return out;
    }
};

TEST_F(Move, TheAllowanceByActionKindSideAndTrial) {
    md.kind_of(900, "岩").cls(8);
    struct Case {
        const char* what;
        int32_t kind;
        uint32_t side;
        int32_t skill, status, lifters, trial;
        int64_t base;
        int32_t want;
    } cases[] = {
        // what, kind, side, skill, status, class-18 members, trial, movement, allowance
        {"an enemy moves its movement", 30, 2, kBlow, 0, 0, 0, 4, 4},
        {"action 638 keeps it", 30, 2, 638, 0, 0, 0, 4, 0},
        {"unless status 165 frees it", 30, 2, 638, 165, 0, 0, 4, 4},
        {"the special move of 638 too", 8, 1, 16384 + 638, 0, 0, 0, 4, 0},
        {"action 133 keeps it", 30, 2, 133, 165, 0, 0, 4, 0},
        {"a kind of class 8 never moves", 900, 2, kBlow, 0, 0, 0, 4, 0},
        {"a party unit adds the members of class 18", 8, 1, kBlow, 0, 2, 0, 3, 5},
        {"movement 0 and one lifter still moves 1", 8, 1, kBlow, 0, 1, 0, 0, 1},
        {"a negative sum counts as 1", 8, 1, kBlow, 0, 0, 0, -4, 1},
        {"movement 0 alone stays 0", 8, 1, kBlow, 0, 0, 0, 0, 0},
        {"half the movement: 3 becomes 2", 8, 1, kBlow, 0, 0, 14, 3, 2},
        {"half the movement: 1 stays 1", 8, 1, kBlow, 0, 0, 14, 1, 1},
        {"half the movement: 0 stays 0", 8, 1, kBlow, 0, 0, 14, 0, 0},
        {"movement one", 8, 1, kBlow, 0, 0, 16, 5, 1},
        {"the trials leave enemies alone", 30, 2, kBlow, 0, 0, 16, 5, 5},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        current_trial(c.trial);
        for (int32_t i = 0; i < c.lifters; i++) BattleUnit(8).cell(3, i).action_class(18).make();
        BattleUnit spec(c.kind);
        spec.side(c.side).cell(9, 3).skill(c.skill).stat(kMove, c.base);
        if (c.status) spec.status(c.status);
        EXPECT_EQ(btl_move_allowance(spec.make()), c.want) << c.what;
    }
    EXPECT_EQ(btl_move_allowance(nullptr), 0);
}

TEST_F(Move, TheGroundOfTheHomeFieldAndOfAStage) {
    int32_t pass[BTL_CELL_MAP];
    btl_pass_map(pass);
    // Home: columns 2-15 of the seven rows.
    EXPECT_EQ(cells_of(pass, 1).size(), 14u * 7u);
    EXPECT_EQ(pass[btl_cell(1, 3)], 0);
    EXPECT_EQ(pass[btl_cell(2, 0)], 1);
    EXPECT_EQ(pass[btl_cell(15, 6)], 1);
    EXPECT_EQ(pass[btl_cell(16, 3)], 0) << "the spawn edge is not ground";

    // A stage (the mission flag, or the stage mask alone) takes its passability mask, within the view only.
    for (uint32_t flag : {SP::OFF_MISSION_FLAG, SP::OFF_STAGE_MASK_FLAG}) {
        battle_world_clear();
        plat::wr_u32(sys_para, flag, 1);
        for (int32_t cell : {btl_cell(0, 0), btl_cell(1, 4), btl_cell(9, 6), btl_cell(16, 2)})
            plat::wr_u32(sys_para, SP::OFF_PASS_MASK + 4 * static_cast<uint32_t>(cell), 7);
        btl_pass_map(pass);
        EXPECT_EQ(cells_of(pass, 1), (std::vector<int32_t>{btl_cell(0, 0), btl_cell(1, 4), btl_cell(9, 6)}));
    }
}

TEST_F(Move, DistanceMapsAroundOtherUnits) {
    // An enemy at (6, 3) with a party unit at (8, 3) two cells to its right and another enemy at (6, 4) below it.
    uint8_t* u = BattleUnit(30).side(2).cell(6, 3).stat(kMove, 2).skill(kBlow).make();
    BattleUnit(8).side(1).cell(8, 3).make();
    BattleUnit(30).side(2).cell(6, 4).make();
    EXPECT_TRUE(btl_reach_maps(u));
    const int32_t* b = btl_dist_blocked;
    const int32_t* t = btl_dist_through;
    EXPECT_EQ(b[btl_cell(6, 3)], -1) << "the unit's own cell";
    EXPECT_EQ(t[btl_cell(6, 3)], -1);
    EXPECT_EQ(b[btl_cell(8, 3)], -1) << "a unit blocks";
    EXPECT_EQ(t[btl_cell(8, 3)], 2) << "and lets a through map pass";
    EXPECT_EQ(b[btl_cell(9, 3)], 5);
    EXPECT_EQ(t[btl_cell(9, 3)], 3);
    EXPECT_EQ(b[btl_cell(6, 5)], 4) << "around the enemy below";
    EXPECT_EQ(t[btl_cell(6, 5)], 2);
    EXPECT_EQ(b[btl_cell(1, 3)], -1) << "columns 0 and 1 are closed at home";
    EXPECT_EQ(b[btl_cell(2, 3)], 4);
    EXPECT_EQ(btl_unit_pass_map[btl_cell(8, 3)], 1) << "the pass map of the last build, the through one";

    // The move range is the blocked distances 1..2; the unit's own cell is never in it.
    EXPECT_EQ(cells_of(btl_move_map, 1),
              (std::vector<int32_t>{btl_cell(6, 1), btl_cell(5, 2), btl_cell(6, 2), btl_cell(7, 2), btl_cell(4, 3),
                                    btl_cell(5, 3), btl_cell(7, 3), btl_cell(5, 4), btl_cell(7, 4)}));

    // An open cell walled in is unreachable (0); the origin's own distance stays -1 whatever the walls.
    int32_t pass[BTL_CELL_MAP] = {}, dist[BTL_CELL_MAP];
    for (int32_t c : {btl_cell(3, 3), btl_cell(4, 3), btl_cell(10, 5)}) pass[c] = 1;
    btl_dist_map(btl_cell(3, 3), pass, dist);
    EXPECT_EQ(dist[btl_cell(3, 3)], -1);
    EXPECT_EQ(dist[btl_cell(4, 3)], 1);
    EXPECT_EQ(dist[btl_cell(10, 5)], 0);
    EXPECT_EQ(dist[btl_cell(5, 3)], -1);
    // An origin outside the maps lays no distance.
    btl_dist_map(-1, pass, dist);
    EXPECT_EQ(dist[btl_cell(4, 3)], 0);
}

TEST_F(Move, TheWholeViewIsReachedAndNoFurther) {
    // From the spawn edge, the far corner of the home field is 13 + 6 cells away.
    uint8_t* u = BattleUnit(30).side(2).cell(16, 0).stat(kMove, 30).make();
    btl_reach_maps(u);
    EXPECT_EQ(btl_dist_blocked[btl_cell(15, 0)], 1);
    EXPECT_EQ(btl_dist_blocked[btl_cell(2, 6)], 20);
    EXPECT_EQ(cells_of(btl_move_map, 1).size(), 14u * 7u);
}

TEST_F(Move, TheUnitsItCouldActOnAfterMoving) {
    // Reach 1, movement 2: the party unit 3 cells left is reached after moving; the one 6 cells right is not.
    uint8_t* u = BattleUnit(30).side(2).cell(9, 3).stat(kMove, 2).stat(kReach, 1).skill(kBlow).make();
    BattleUnit(8).side(1).cell(6, 3).make();
    BattleUnit(8).side(1).cell(15, 3).make();
    BattleUnit(30).side(2).cell(9, 2).make(); // an ally above is no target of a blow
    EXPECT_TRUE(btl_move_range_build(u));
    EXPECT_EQ(cells_of(btl_mark_map, 2), (std::vector<int32_t>{btl_cell(6, 3)}));
    EXPECT_TRUE(cells_of(btl_mark_map, 1).empty()) << "mark 1 is never set";
    EXPECT_EQ(btl_unit::col(u), 9) << "the unit is put back";
    EXPECT_EQ(btl_unit::row(u), 3);
    EXPECT_TRUE(btl_move_range_fwd(u));
    EXPECT_EQ(btl_mark_clear(), 0);
    EXPECT_TRUE(cells_of(btl_mark_map, 2).empty());

    // A unit that may not move builds no range and marks nothing.
    plat::wr_i64(u, CHR::OFF_BATTLE + 8 * kMove, 0);
    EXPECT_FALSE(btl_move_range_build(u));
    EXPECT_TRUE(cells_of(btl_move_map, 1).empty());
    EXPECT_TRUE(cells_of(btl_mark_map, 2).empty());
}

// The marks as the rule states them: the unit stands on each cell of its move range in turn (rows top to bottom,
// columns left to right), its targets are listed from there, and each one but itself is marked on its cell.
std::vector<int32_t> marks_standing_on_each_cell(uint8_t* unit) {
    const int32_t col = btl_unit::col(unit), row = btl_unit::row(unit);
    std::vector<int32_t> marks(BTL_CELL_MAP, 0);
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    for (int32_t r = 0; r < BTL_VIEW_ROWS; r++)
        for (int32_t c = 0; c < BTL_VIEW_COLS; c++) {
            if (btl_move_map[btl_cell(c, r)] == 0) continue;
            plat::wr_i32(unit, CHR::OFF_CELL_X, c);
            plat::wr_i32(unit, CHR::OFF_CELL_Y, r);
            btl_target_cells_mark(unit);
            for (int32_t i = 0; i < btl_target_list.count; i++) {
                const uint8_t* t = chr_get_by_id(btl_target_list.ids[i]);
                if (t && btl_target_list.ids[i] != unit_id(unit))
                    marks[btl_cell(btl_unit::col(t), btl_unit::row(t))] = 2;
            }
        }
    plat::wr_i32(unit, CHR::OFF_CELL_X, col);
    plat::wr_i32(unit, CHR::OFF_CELL_Y, row);
    return marks;
}

// Every shape at reaches 0, 1 and 4, for an enemy in the middle and in a corner of a crowded strip and for a party
// unit: the marks are those of the unit standing on each cell of its move range in turn.
TEST_F(Move, TheMarksOfEveryShapeAreThoseFromEachCellOfTheRangeInTurn) {
    const struct Actor {
        const char* what;
        uint32_t side;
        int32_t col, row;
        int64_t move;
    } actors[] = {
        {"an enemy in the middle", 2, 12, 3, 6},
        {"an enemy in the corner", 2, 15, 0, 2},
        {"a party unit", 1, 4, 5, 3},
    };
    int32_t none = 0, some = 0;
    for (const Actor& a : actors)
        for (int64_t reach : {0, 1, 4})
            for (BTL_AREA_SHAPE shape = 0; shape <= BTL_SHAPE_LAST; shape++) {
                battle_world_clear();
                const int32_t skill = 700 + shape;
                action(skill).area(shape).target_kind(3);
                // 14 enemies on columns 9-15 and 10 party units on columns 2-6, each on a cell of its own, with a
                // chest, a fallen enemy and a unit on row 7 among them.
                for (int32_t i = 0; i < 14; i++)
                    if (btl_cell(11 + i % 5, i % 7) != btl_cell(a.col, a.row))
                        BattleUnit(i == 3 ? 661 : 30).side(2).cell(11 + i % 5, i % 7).state(i == 5 ? 5 : 4).make();
                for (int32_t i = 0; i < 10; i++)
                    if (btl_cell(2 + i % 5, i % 7) != btl_cell(a.col, a.row))
                        BattleUnit(8).side(1).cell(2 + i % 5, i % 7).make();
                BattleUnit(30).side(2).cell(9, 7).make();
                BattleUnit(8).side(1).cell(7, 7).make();
                uint8_t* u = BattleUnit(a.side == 2 ? 30 : 8)
                                 .side(a.side)
                                 .cell(a.col, a.row)
                                 .stat(kMove, a.move)
                                 .stat(kReach, reach)
                                 .skill(skill)
                                 .make();
                btl_move_range_build(u);
                const std::vector<int32_t> got(btl_mark_map, btl_mark_map + BTL_CELL_MAP);
                EXPECT_EQ(got, marks_standing_on_each_cell(u)) << a.what << ", shape " << shape << ", reach " << reach;
                const auto marked = std::count(got.begin(), got.end(), 2);
                (marked == 0 ? none : some)++;
            }
    // Ranges that reach nobody and ranges that reach some: the table tries both.
    EXPECT_GT(none, 20);
    EXPECT_GT(some, 300);
}

TEST_F(Move, ChestsBesideAPartyUnit) {
    uint8_t* p = BattleUnit(8).side(1).cell(5, 5).stat(kMove, 1).make();
    const int32_t beside_range = unit_id(BattleUnit(661).side(2).cell(7, 5).make());
    const int32_t below_row_6 = unit_id(BattleUnit(661).side(2).cell(5, 7).make()); // row 7, beside (5, 6)
    const int32_t beside_self = unit_id(BattleUnit(661).side(2).cell(5, 4).make());
    BattleUnit(661).side(2).cell(9, 5).make(); // too far
    BattleUnit(30).side(2).cell(3, 5).make();  // an enemy, no chest
    btl_reach_maps(p);
    EXPECT_EQ(btl_chest_near_move(p), 3);
    EXPECT_EQ(std::vector<int32_t>(btl_chest_list.ids, btl_chest_list.ids + btl_chest_list.count),
              (std::vector<int32_t>{beside_self, beside_range, below_row_6}));

    // Beside the acting unit itself: the chest above only.
    btl_actor = unit_id(p);
    EXPECT_EQ(btl_chest_near_actor(), 1);
    EXPECT_EQ(btl_chest_list.ids[0], beside_self);

    // Enemies open no chests.
    uint8_t* e = BattleUnit(30).side(2).cell(6, 4).stat(kMove, 1).make();
    btl_reach_maps(e);
    EXPECT_EQ(btl_chest_near_move(e), 0);
    btl_actor = unit_id(e);
    EXPECT_EQ(btl_chest_near_actor(), 0);

    // The list takes cells of columns 0-15 and rows 0-7 only, each chest once.
    btl_chest_list.count = 0;
    const std::pair<int32_t, int32_t> tried[] = {{5, 4}, {5, 4}, {-1, 4}, {16, 4}, {5, 8}, {5, -1}};
    for (auto [col, row] : tried) btl_chest_list_add(col, row);
    EXPECT_EQ(btl_chest_list.count, 1);
}

} // namespace move_test
