// Range, aim and area cells of actions, the widening of a boosted action, the one-cell picks of a real run, and the
// units found on the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"

namespace {

std::vector<int32_t> listed_cells() {
    return {btl_target_cells.cells, btl_target_cells.cells + btl_target_cells.count};
}
std::vector<int32_t> ids(const BTL_UNIT_LIST& l) {
    return {l.ids, l.ids + l.count};
}

class Area : public RulesWorld {
protected:
    int32_t skill(int32_t id, int32_t shape, uint8_t target_kind = 3) {
        uint8_t* r = md.skill(id);
        r[SKL::OFF_TARGET_KIND] = target_kind;
        plat::wr_i32(r, SKL::OFF_AREA_KIND, shape);
        return id;
    }
    // A party unit at (5, 3) whose first reach value is r.
    uint8_t* actor(int64_t r) { return BattleUnit(8).side(1).cell(5, 3).stat(13, r).make(); }
};

TEST_F(Area, RangeAndAimCellsByClass) {
    struct Case {
        const char* what;
        int32_t shape;
        int64_t reach;
        std::vector<int32_t> range, aim;
    } cases[] = {
        {"class 7: the offsets turned right, down, left, up",
         32,
         1,
         {72, 73, 74, 93, 115, 137, 70, 69, 68, 49, 27, 5},
         {72, 73, 74, 93, 115, 137, 70, 69, 68, 49, 27, 5}},
        {"class 9: five offsets swept along the reach, three for the aim",
         2,
         1,
         {49, 71, 93, 27, 115, 50, 72, 94, 28, 116, 51, 73, 95, 29, 117, 70, 69, 92, 91, 114, 113, 48, 26, 47, 25},
         {49, 71, 93, 50, 72, 94, 51, 73, 95, 70, 92, 114, 115, 116, 48, 47, 69, 91, 26, 27, 28}},
        {"class 5: the offsets around every cell in reach; the cells themselves to aim at",
         12,
         1,
         {27, 48, 49, 50, 71, 69, 70, 92, 72, 93, 73, 94, 115},
         {49, 70, 71, 72, 93}},
        {"class 4: the differences of the offsets; the cells less each offset to aim at",
         58,
         1,
         {49, 71, 93, 27, 5, 70, 92, 114, 48, 26, 115, 72, 94, 116, 50, 28, 137},
         {71, 49, 27, 92, 70, 48, 93, 94, 72, 50, 115}},
        {"class 6: the offsets from the unit's cell", 4, 1, {72, 93, 70, 49}, {72, 93, 70, 49}},
        {"class 10: the unit's own cell", 1, 1, {71}, {71}},
        {"class 0: nothing", 53, 1, {}, {}},
        {"a reach of 0 keeps class 5 on the unit's cell", 12, 0, {49, 70, 71, 72, 93}, {71}},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        uint8_t* u = actor(c.reach);
        const int32_t s = skill(800, c.shape, c.reach == 0 ? 1 : 3);
        btl_range_cells_build(u, s);
        EXPECT_EQ(listed_cells(), c.range) << c.what;
        btl_range_cells_build_at(u, s);
        EXPECT_EQ(listed_cells(), c.aim) << c.what;
    }
    // The whole-field classes list rows 0-7: 128 cells.
    btl_range_cells_build(actor(1), skill(801, 18));
    EXPECT_EQ(btl_target_cells.count, 128);
    btl_range_cells_build(nullptr, 801);
    EXPECT_EQ(btl_target_cells.count, 0);
}

// A large class-4 shape lists each cell once, in the order the pairs of offsets first reach it.
TEST_F(Area, ALargeDifferenceShapeListsEachCellOnce) {
    btl_range_cells_build(actor(2), skill(800, 67));
    const std::vector<int32_t> want = {27,  28,  29, 49,  50,  51, 71,  72,  73, 93, 94,  95,  115, 116, 117, 137,
                                       138, 139, 26, 48,  70,  92, 114, 136, 25, 47, 69,  91,  113, 135, 5,   6,
                                       7,   4,   3,  46,  68,  90, 112, 134, 24, 2,  52,  74,  96,  118, 140, 30,
                                       8,   67,  89, 111, 133, 45, 23,  1,   75, 97, 119, 141, 53,  31,  9};
    EXPECT_EQ(listed_cells(), want);
}

TEST_F(Area, BoostedAndSpecialActionsWidenBySpreading) {
    constexpr int32_t kOneCell = 19, kSpecial = 16384;
    const int32_t s = skill(800, kOneCell);
    uint8_t* party = actor(3);
    btl_area_cells_build(party, s, btl_cell(7, 3), 0);
    EXPECT_EQ(listed_cells(), (std::vector<int32_t>{73}));
    plat::wr_u32(party, CHR::OFF_LEARN_MARK, 1); // the boost mark
    btl_area_cells_build(party, s, btl_cell(7, 3), 0);
    EXPECT_EQ(listed_cells(), (std::vector<int32_t>{73, 74, 95, 72, 51}));
    // Not for an enemy's boost, nor for an action that can never be boosted (target kind below 2).
    uint8_t* enemy = BattleUnit(30).side(2).cell(9, 3).stat(13, 3).make();
    plat::wr_u32(enemy, CHR::OFF_LEARN_MARK, 1);
    btl_area_cells_build(enemy, s, btl_cell(7, 3), 0);
    EXPECT_EQ(btl_target_cells.count, 1);
    plat::wr_u32(party, CHR::OFF_LEARN_MARK, 0);
    btl_area_cells_build(party, kSpecial + s, btl_cell(7, 3), 0);
    EXPECT_EQ(btl_target_cells.count, 5);
    md.record(para::TBL_SKILL, 800)[SKL::OFF_TARGET_KIND] = 1;
    btl_area_cells_build(party, kSpecial + s, btl_cell(7, 3), 0);
    EXPECT_EQ(btl_target_cells.count, 1);
    // The own-cell class never spreads.
    btl_area_cells_build(party, kSpecial + skill(801, 1), btl_cell(7, 3), 0);
    EXPECT_EQ(listed_cells(), (std::vector<int32_t>{71}));
}

// The spread visits the listed cells row by row, not in list order, and adds right, down, left, up.
TEST_F(Area, TheSpreadVisitsCellsRowByRow) {
    btl_target_cells.count = 0;
    btl_target_cell_add(btl_cell(5, 3));
    btl_target_cell_add(btl_cell(4, 2));
    btl_area_spread();
    EXPECT_EQ(listed_cells(), (std::vector<int32_t>{71, 48, 49, 70, 47, 26, 72, 93}));
    // Neighbours outside the view are not added.
    btl_target_cells.count = 0;
    btl_target_cell_add(btl_cell(0, 6));
    btl_area_spread();
    EXPECT_EQ(listed_cells(), (std::vector<int32_t>{132, 133, 110}));
}

TEST_F(Area, ARealRunOfActions413And480PicksOneCell) {
    constexpr int32_t kAnyCell = 413, kOneFoe = 480, kCross = 4;
    skill(kAnyCell, kCross);
    skill(kOneFoe, kCross);
    uint8_t* u = actor(1);
    BattleUnit(30).side(2).cell(6, 3).make();
    BattleUnit(30).side(2).cell(5, 2).make();
    BattleUnit(8).side(1).cell(4, 3).make();
    {
        // 480 keeps the foes' cells, right and up, and draws one of them.
        RandomScript draws;
        draws.rnd({3});
        btl_area_cells_build(u, kOneFoe, btl_cell(6, 3), 1);
        EXPECT_EQ(listed_cells(), (std::vector<int32_t>{49}));
        EXPECT_EQ(draws.rnd_left(), 0u);
    }
    {
        // 413 keeps every cell with a unit, the ally at the left too.
        RandomScript draws;
        draws.rnd({2});
        btl_area_cells_build(u, kAnyCell, btl_cell(6, 3), 1);
        EXPECT_EQ(listed_cells(), (std::vector<int32_t>{49}));
        draws.rnd({1});
        btl_area_cells_build(u, kAnyCell, btl_cell(6, 3), 1);
        EXPECT_EQ(listed_cells(), (std::vector<int32_t>{70}));
    }
    {
        // Without a real run the pattern stands; with no foe in it 480 covers nothing and draws nothing.
        RandomScript draws;
        btl_area_cells_build(u, kOneFoe, btl_cell(6, 3), 0);
        EXPECT_EQ(btl_target_cells.count, 4);
        battle_world_clear();
        u = actor(1);
        btl_area_cells_build(u, kOneFoe, btl_cell(6, 3), 1);
        EXPECT_EQ(btl_target_cells.count, 0);
    }
}

TEST_F(Area, InARealRunTheShapesThatHitTheirAimKeepOnlyIt) {
    uint8_t* u = actor(1);
    for (int32_t shape : {14, 16, 45, 47}) {
        const int32_t s = skill(800, shape);
        btl_area_cells_build(u, s, btl_cell(6, 4), 1);
        EXPECT_EQ(listed_cells(), (std::vector<int32_t>{btl_cell(6, 4)})) << "shape " << shape;
        btl_area_cells_build(u, s, btl_cell(6, 4), 0);
        EXPECT_GT(btl_target_cells.count, 1) << "shape " << shape;
    }
}

TEST_F(Area, TheUnitsAnActionReachesAndHits) {
    constexpr int32_t kBlock3 = 21, kOneCell = 19, kSpecial = 16384;
    uint8_t* u = BattleUnit(8).side(1).cell(5, 3).stat(13, 2).skill(skill(800, kBlock3)).make();
    const int32_t near = unit_id(BattleUnit(30).side(2).cell(6, 3).make());
    const int32_t far = unit_id(BattleUnit(30).side(2).cell(7, 3).make());
    const int32_t ally = unit_id(BattleUnit(8).side(1).cell(5, 4).make());
    BattleUnit(30).side(2).cell(12, 3).make(); // out of reach

    // The reach is a diamond of 2 around the unit: both foes, listed in the order of the cells.
    EXPECT_EQ(btl_target_cells_mark(u), 2);
    EXPECT_EQ(ids(btl_target_list), (std::vector<int32_t>{near, far}));
    EXPECT_EQ(btl_target_cells_fwd(u), 2);

    // Aimed at the far foe, the 3 x 3 block covers both; aimed out of reach, nothing.
    EXPECT_TRUE(btl_targets_from_cell(u, btl_cell(7, 3)));
    EXPECT_EQ(ids(btl_hit_list), (std::vector<int32_t>{near, far}));
    EXPECT_FALSE(btl_targets_from_cell(u, btl_cell(12, 3)));
    EXPECT_EQ(btl_hit_list.count, 0);

    // A shape that hits its aim keeps only the aim cell, unless the action is a special move (which also spreads).
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, skill(801, kOneCell));
    EXPECT_TRUE(btl_targets_from_cell(u, btl_cell(7, 3)));
    EXPECT_EQ(ids(btl_hit_list), (std::vector<int32_t>{far}));
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, kSpecial + 801);
    EXPECT_TRUE(btl_targets_from_cell(u, btl_cell(7, 3)));
    EXPECT_EQ(ids(btl_hit_list), (std::vector<int32_t>{far, near}));

    // An own-side action finds the ally.
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, skill(802, 12));
    EXPECT_EQ(btl_target_cells_mark(u), 2); // the ally below and the unit itself
    EXPECT_EQ(btl_target_list.ids[1], ally);

    // An action the unit may not use now counts as action 0, which reaches nobody.
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, 800);
    plat::wr_i32(md.record(para::TBL_SKILL, 800), SKL::OFF_MP_COST, 50); // more than the unit's 10 MP
    EXPECT_EQ(btl_target_cells_mark(u), 0);
    EXPECT_FALSE(btl_targets_from_cell(u, btl_cell(7, 3)));
    EXPECT_EQ(btl_target_cells_mark(nullptr), 0);
}

// The units listed as reached are exactly those that some aim the unit may take from its cell strikes, for every
// shape, near an edge and in the middle, plain, boosted and as a special move: a frame on a unit always means a blow
// can land there, and a click on one in view aims where the blow lands on it. They come in the order of the range's
// cells (the choices that take the first of equals read it so), those struck only where a widened area passes the range
// after them, row by row.
TEST_F(Area, TheUnitsReachedAreThoseSomeAimStrikes) {
    constexpr int32_t kSpecial = 16384;
    const struct Actor {
        const char* what;
        uint32_t side;
        int32_t col, row;
        bool boosted, special;
    } actors[] = {
        {"a party unit in the middle", 1, 7, 3, false, false},
        {"a boosted party unit", 1, 7, 3, true, false},
        {"a special move", 1, 7, 3, false, true},
        {"an enemy in the corner", 2, 15, 0, false, false},
        {"a party unit at the left edge", 1, 0, 4, false, false},
    };
    int32_t some = 0;
    for (const Actor& a : actors)
        for (int64_t reach : {1, 3})
            for (BTL_AREA_SHAPE shape = 0; shape <= BTL_SHAPE_LAST; shape++) {
                battle_world_clear();
                const int32_t s = skill(700 + shape, shape);
                // Foes and allies all around the actor, beside it and farther, and one on row 7.
                for (int32_t row = 0; row < 8; row++)
                    for (int32_t col = 0; col < BTL_VIEW_COLS; col++)
                        if ((col + 2 * row) % 3 == 0 && btl_cell(col, row) != btl_cell(a.col, a.row))
                            BattleUnit((col + row) % 2 ? 30 : 8).side((col + row) % 2 ? 2 : 1).cell(col, row).make();
                uint8_t* u = BattleUnit(a.side == 2 ? 30 : 8).side(a.side).cell(a.col, a.row).stat(13, reach).make();
                plat::wr_i32(u, CHR::OFF_SEL_SKILL, a.special ? kSpecial + s : s);
                plat::wr_u32(u, CHR::OFF_LEARN_MARK, a.boosted ? 1 : 0);
                // Every cell it may aim at, each tried as a player's click tries it.
                btl_range_cells_build_at(u, chr_active_skill(u));
                const std::vector<int32_t> aims = listed_cells();
                std::vector<int32_t> struck;
                for (int32_t aim : aims)
                    if (btl_targets_from_cell(u, aim))
                        for (int32_t id : ids(btl_hit_list))
                            if (std::find(struck.begin(), struck.end(), id) == struck.end()) struck.push_back(id);
                std::vector<int32_t> in_order;
                const auto take = [&](int32_t cell) {
                    const int32_t id = btl_cell_unit_any(cell);
                    const bool hit = std::find(struck.begin(), struck.end(), id) != struck.end();
                    if (hit && std::find(in_order.begin(), in_order.end(), id) == in_order.end())
                        in_order.push_back(id);
                };
                btl_range_cells_build(u, chr_active_skill(u));
                for (int32_t cell : listed_cells()) take(cell);
                for (int32_t cell = 0; cell < BTL_CELL_MAP; cell++) take(cell);
                btl_target_cells_mark(u);
                EXPECT_EQ(ids(btl_target_list), in_order) << a.what << ", shape " << shape << ", reach " << reach;
                some += !in_order.empty();
                // A click on a framed unit in view aims where the blow lands on it.
                for (int32_t id : in_order) {
                    const int32_t at = btl_unit::cell(chr_get(id));
                    if (!btl_cell_in_view(at)) continue;
                    const int32_t aim = btl_aim_at_cell(u, at);
                    EXPECT_TRUE(aim >= 0 && btl_targets_from_cell(u, aim) &&
                                std::find(btl_hit_list.ids, btl_hit_list.ids + btl_hit_list.count, id) !=
                                    btl_hit_list.ids + btl_hit_list.count)
                        << a.what << ", shape " << shape << ", reach " << reach << ", unit " << id << ", aim " << aim;
                }
            }
    EXPECT_GT(some, 300) << "most shapes reach somebody";
}

// The sweep is laid beyond its aim, turned toward it: a foe beside the unit is struck by no aim, one two cells
// away in its line or beside that line is.
TEST_F(Area, TheSweepReachesNoFoeBesideTheUnit) {
    constexpr int32_t kSweep = 2;
    uint8_t* u = BattleUnit(8).side(1).cell(5, 3).stat(13, 1).skill(skill(800, kSweep)).make();
    BattleUnit(30).side(2).cell(6, 3).make(); // beside
    const int32_t in_line = unit_id(BattleUnit(30).side(2).cell(3, 3).make());
    const int32_t off_line = unit_id(BattleUnit(30).side(2).cell(5, 5).make());
    BattleUnit(30).side(2).cell(4, 2).make(); // diagonal
    EXPECT_EQ(btl_target_cells_mark(u), 2);
    EXPECT_EQ(ids(btl_target_list), (std::vector<int32_t>{off_line, in_line})) << "swept down before left";
    btl_strike_reach_lay(u);
    EXPECT_FALSE(btl_strike_covers(btl_cell(5, 3), btl_cell(6, 3)));
    EXPECT_TRUE(btl_strike_covers(btl_cell(4, 3), btl_cell(6, 3))) << "two cells away, in line";
    EXPECT_TRUE(btl_strike_covers(btl_cell(4, 4), btl_cell(6, 3))) << "two away, one across";
    EXPECT_FALSE(btl_strike_covers(btl_cell(5, 2), btl_cell(6, 3))) << "diagonal: beside both aims' areas";
}

// The aims whose sweep strikes a foe three cells ahead: of the three that cover it, the one that also strikes the
// second foe, whether it is laid before the others (the foe above) or after them (below); an aim behind the unit
// striking three foes but not that one is none of them.
TEST_F(Area, TheAimsStrikingATargetStrikeItAndTheMost) {
    constexpr int32_t kSweep = 2;
    const struct { int32_t second_row, best_row; } cases[] = {{1, 2}, {5, 4}};
    for (const auto& c : cases) {
        battle_world_clear();
        uint8_t* u = BattleUnit(8).side(1).cell(5, 3).stat(13, 2).skill(skill(800, kSweep)).make();
        const int32_t target = unit_id(BattleUnit(30).side(2).cell(8, 3).make());
        BattleUnit(30).side(2).cell(8, c.second_row).make();
        for (int32_t row : {2, 3, 4}) BattleUnit(30).side(2).cell(3, row).make();
        int32_t aims[BTL_CELL_MAP], struck = 0;
        ASSERT_EQ(btl_aims_striking(u, target, aims, &struck), 1) << "the second foe on row " << c.second_row;
        EXPECT_EQ(aims[0], btl_cell(7, c.best_row)) << "the other two strike it alone";
        EXPECT_EQ(struck, 2);
        EXPECT_EQ(btl_aim_at_cell(u, btl_cell(8, 3)), btl_cell(7, c.best_row)) << "a click on the foe aims there";
        EXPECT_EQ(btl_aim_at_cell(u, btl_cell(4, 3)), btl_cell(4, 3)) << "a cell whose own aim strikes keeps it";
        EXPECT_EQ(btl_aims_striking(u, unit_id(u), aims, &struck), 0) << "no aim strikes the unit itself";
    }
}

// The strike reach is laid once and kept while the shape, the reach, the aim alone and the widening stay: whatever
// was laid before (another shape or reach, the same one boosted, a special move, an unlearnable action's special
// move on a shape that strikes its aim alone, or nothing), a lay answers as a fresh one does: the cells struck from
// every stand and the aims striking each foe.
TEST_F(Area, ALayAfterAnyOtherAnswersAsAFreshOne) {
    constexpr int32_t kSpecial = 16384, kSweep = 2, kLine = 3, kOwnCell = 8, kCross = 45, kDiamond = 37, kPairs = 58,
                      kField = 56;
    const struct Row {
        const char* what;
        int32_t shape;
        int64_t reach;
        bool boosted, special, unlearnable;
    } rows[] = {
        {"a sweep", kSweep, 1, false, false, false},
        {"the sweep boosted", kSweep, 1, true, false, false},
        {"the sweep reaching 2", kSweep, 2, false, false, false},
        {"a line turned toward the aim", kLine, 1, false, false, false},
        {"the line boosted", kLine, 1, true, false, false},
        {"the unit's own cell", kOwnCell, 1, false, false, false},
        {"the own cell boosted", kOwnCell, 1, true, false, false},
        {"the cross struck at its aim alone", kCross, 1, false, false, true},
        {"the cross as a special move, widened", kCross, 1, false, true, false},
        {"the cross as an unlearnable action's special move, whole", kCross, 1, false, true, true},
        {"a diamond around the aim", kDiamond, 1, false, false, false},
        {"the diamond reaching 2", kDiamond, 2, false, false, false},
        {"a block of differences", kPairs, 1, false, false, false},
        {"the whole field", kField, 1, false, false, false},
    };
    // Two foes beside the unit at (7, 3), one in its line two cells away, one off it.
    std::vector<int32_t> foes;
    for (const auto& [col, row] : {std::pair{6, 3}, {7, 4}, {9, 3}, {9, 1}})
        foes.push_back(unit_id(BattleUnit(30).side(2).cell(col, row).make()));
    // Nothing laid comes first, so that the walk below lays a row again right after it.
    std::vector<uint8_t*> units = {nullptr};
    for (const Row& r : rows) {
        // An action whose target kind is below 2 can never be learned (nor boosted); its reach is 0.
        const int32_t s = skill(r.unlearnable ? 900 + r.shape : 800 + r.shape, r.shape, r.unlearnable ? 1 : 3);
        uint8_t* u = BattleUnit(8).side(1).cell(7, 3).stat(13, r.reach).make();
        plat::wr_i32(u, CHR::OFF_SEL_SKILL, r.special ? kSpecial + s : s);
        plat::wr_u32(u, CHR::OFF_LEARN_MARK, r.boosted ? 1 : 0);
        units.push_back(u);
    }
    // Nobody moves, appears or falls: the many questions below look at the units once.
    BtlAuraFreeze auras;
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    const auto answers = [&](const uint8_t* u) {
        btl_strike_reach_lay(u);
        std::vector<int32_t> a;
        for (int32_t stand = 0; stand < BTL_CELL_MAP; stand++) {
            if (!btl_cell_in_view(stand)) continue;
            for (int32_t row = 0; row < 8; row++) {
                int32_t bits = 0;
                for (int32_t col = 0; col < BTL_VIEW_COLS; col++)
                    bits |= btl_strike_covers(stand, btl_cell(col, row)) ? 1 << col : 0;
                a.push_back(bits);
            }
        }
        for (int32_t foe : foes) {
            int32_t aims[BTL_CELL_MAP], struck = 0;
            const int32_t n = u ? btl_aims_striking(u, foe, aims, &struck) : 0;
            a.push_back(struck);
            a.insert(a.end(), aims, aims + n);
        }
        return a;
    };
    const auto what = [&](size_t i) { return i == 0 ? "nothing" : rows[i - 1].what; };
    // Fresh: laid after an action of no shape, which no row shares.
    uint8_t* none = BattleUnit(8).side(1).cell(7, 3).make();
    plat::wr_i32(none, CHR::OFF_SEL_SKILL, skill(799, 0));
    std::vector<std::vector<int32_t>> fresh;
    for (const uint8_t* u : units) {
        btl_strike_reach_lay(none);
        fresh.push_back(answers(u));
    }
    // Each row changes the lay, or the walk below could not tell a lay kept too long.
    for (size_t i = 0; i < units.size(); i++)
        for (size_t j = 0; j < i; j++) EXPECT_FALSE(fresh[i] == fresh[j]) << what(i) << " and " << what(j);
    // Every lay follows every other once (the answers, some thousand numbers, are not printed).
    for (size_t i = 0; i < units.size(); i++)
        for (size_t j = 0; j < units.size(); j++) {
            EXPECT_TRUE(answers(units[i]) == fresh[i])
                << what(i) << " after " << what(j == 0 ? units.size() - 1 : j - 1);
            EXPECT_TRUE(answers(units[j]) == fresh[j]) << what(j) << " after " << what(i);
        }
}

// The rules that ask many cells freeze the enemy scan; it must answer every cell as the live scan does.
TEST_F(Area, AFrozenScanAnswersAsTheLiveOne) {
    BattleUnit(30).side(2).cell(3, 2).make();
    BattleUnit(31).side(2).cell(3, 2).make(); // the second on a cell: the first slot wins
    BattleUnit(30).side(2).cell(4, 2).state(CHR::STATE_HIDDEN).make();
    BattleUnit(30).side(2).cell(5, 2).away().make();
    BattleUnit(30).side(2).cell(30, 0).make(); // beyond the strip's width: on no cell
    BattleUnit(30).side(2).cell(-1, 1).make();
    BattleUnit(30).side(2).cell(15, 7).make();
    BattleUnit(8).side(1).cell(6, 2).make();
    std::vector<int32_t> live, frozen;
    for (int32_t cell = -30; cell < 300; cell++) live.push_back(btl_cell_scan(cell, 0));
    {
        BtlCellScanFreeze still;
        BtlCellScanFreeze nested;
        for (int32_t cell = -30; cell < 300; cell++) frozen.push_back(btl_cell_scan(cell, 0));
        EXPECT_EQ(btl_cell_scan(btl_cell(3, 2), 1), -1);
    }
    EXPECT_EQ(frozen, live);
    EXPECT_GE(live[30 + btl_cell(3, 2)], 0);
    EXPECT_GE(live[30 + btl_cell(15, 7)], 0);
    // Thawed, the scan sees what moved since.
    uint8_t* u = BattleUnit(30).side(2).cell(9, 4).make();
    EXPECT_EQ(btl_cell_scan(btl_cell(9, 4), 0), unit_id(u));
}

} // namespace
