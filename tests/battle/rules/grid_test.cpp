// The battle grid: sides and hostility, who stands on a cell, where a unit may stand, the occupancy maps, counts and
// lists, and what a unit's record goes through when it falls or leaves.
#include <gtest/gtest.h>

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_occupancy.hpp"
#include "battle/rules/btl_standing.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_subwin.hpp"
#include "battle/scene/courage/yuki.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"
#include "shell/common/numbers.hpp"

namespace {

using Grid = RulesWorld;

// A kind with no special treatment in the rules tested here: on side 2 it is included in the plain
// enemy count and earns one rated point when defeated. Kind 683 is left out of that count and
// kKind681 earns no point, so changing this number to a special kind would alter the expected
// results below.
constexpr int32_t kPlainKind = 30;

TEST_F(Grid, APartyUnitAtThreeTwoAndTwoEnemiesOneOfAuraKind683) {
    uint8_t* hero = BattleUnit(8).side(1).cell(3, 2).action_class(1).make();
    uint8_t* plain = BattleUnit(kPlainKind).side(2).cell(9, 2).make();
    uint8_t* aura = BattleUnit(683).side(2).cell(10, 4).make();
    const int32_t hero_cell = 47, plain_cell = 53, aura_cell = 98; // row x 22 + column
    // Row 2 x 22 + column 3 = 47. This is an ASSERT because the look-ups below use the literal
    // cell numbers; if the numbering changed, their failures would mean nothing.
    ASSERT_EQ(btl_cell(3, 2), hero_cell);

    EXPECT_EQ(btl_cell_enemy(plain_cell), unit_id(plain));
    EXPECT_EQ(btl_cell_enemy(aura_cell), unit_id(aura));
    EXPECT_EQ(btl_cell_enemy(hero_cell), -1);
    EXPECT_EQ(btl_cell_unit_any(hero_cell), unit_id(hero));
    EXPECT_EQ(btl_cell_unit_any(plain_cell), unit_id(plain));
    // True means only that no enemy is here: the hero stands on this very cell. It must not be
    // read as "the cell is empty".
    EXPECT_TRUE(btl_cell_no_enemy(hero_cell));
    EXPECT_FALSE(btl_cell_no_enemy(plain_cell));

    // Seen from each side.
    EXPECT_EQ(btl_cell_foe_of(hero, plain_cell), unit_id(plain));
    EXPECT_EQ(btl_cell_foe_of(hero, hero_cell), -1);
    EXPECT_EQ(btl_cell_ally_of(hero, hero_cell), unit_id(hero));
    EXPECT_EQ(btl_cell_ally_of(hero, plain_cell), -1);
    EXPECT_EQ(btl_cell_foe_of(aura, hero_cell), unit_id(hero));
    EXPECT_EQ(btl_cell_ally_of(plain, aura_cell), unit_id(aura));
    EXPECT_EQ(btl_cell_any_of(hero, aura_cell), unit_id(aura));
    EXPECT_EQ(btl_cell_any_of(aura, hero_cell), unit_id(hero));
    EXPECT_TRUE(btl_can_target(hero, plain));
    EXPECT_TRUE(btl_can_target(aura, hero));

    EXPECT_EQ(btl_enemy_count(), 2);
    // Two enemies are present, but the unit of kind 683 is left out of the plain count and
    // reported by the aura counts instead.
    EXPECT_EQ(btl_enemy_count_plain(), 1);
    EXPECT_EQ(btl_aura_683_count(), 1);
    EXPECT_EQ(btl_aura_kind_count(683), 1);
    EXPECT_EQ(btl_enemy_kind_count(kPlainKind), 1);
    EXPECT_EQ(btl_side_count(2), 2);
    // The answer is 0 although the hero is deployed on side 1, so this function cannot be used to
    // count the party.
    EXPECT_EQ(btl_side_count(1), 0);
}

TEST_F(Grid, TheViewAndTheCellNumbers) {
    EXPECT_TRUE(btl_in_view(0, 0));
    EXPECT_TRUE(btl_in_view(15, 6));
    EXPECT_FALSE(btl_in_view(16, 0)); // the spawn edge
    EXPECT_FALSE(btl_in_view(0, 7));
    EXPECT_FALSE(btl_in_view(-1, 3));
    EXPECT_FALSE(btl_cell_in_view(-1));
    // The view is 16 columns by 7 rows, while a row of cell numbers is 22 wide. Cell 6 x 22 + 15 =
    // 147 is the last one in view; its neighbour 148 is a valid number but falls in column 16, so
    // comparing against a highest cell number would not be enough.
    EXPECT_TRUE(btl_cell_in_view(btl_cell(15, 6)));
    EXPECT_FALSE(btl_cell_in_view(btl_cell(16, 6)));
}

// The order of the arguments matters: side 1 sees side 3 as a foe, but side 3 does not see side 1
// as one. Swapping the arguments in a caller can therefore change the answer.
TEST_F(Grid, HostilityIsNotSymmetricBeyondTheTwoMainSides) {
    struct Case {
        uint32_t a, b;
        bool foe;
    } cases[] = {{1, 1, false}, {1, 2, true},   {1, 3, true},  {1, 12, true}, {2, 1, true},
                 {2, 2, false}, {2, 12, false}, {3, 1, false}, {12, 2, false}};
    for (const Case& c : cases) EXPECT_EQ(btl_is_foe(c.a, c.b), c.foe) << c.a << " against " << c.b;
}

// The action class decides which sides can be aimed at. For side 1, classes 1 and 8 reach enemies,
// 3 and 15 reach the own side, 11 reaches side 5, 12 reaches sides 4, 6 and 7, and 13 reaches side
// 3. Side 2 may target side 12 although btl_is_foe(2, 12) is false, so targeting is not simply
// hostility.
TEST_F(Grid, WhoMayActAgainstWhom) {
    uint8_t* actor = BattleUnit().side(1).make();
    uint8_t* target = BattleUnit(kPlainKind).side(2).make();
    struct Case {
        uint32_t side, cls, target_side;
        bool allowed;
    } cases[] = {
        {1, 1, 2, true},   {1, 8, 2, true},   {1, 1, 1, false},  {1, 3, 1, true},   {1, 15, 1, true},
        {1, 3, 2, false},  {1, 11, 5, true},  {12, 11, 5, true}, {1, 12, 4, true},  {12, 12, 6, true},
        {1, 12, 7, true},  {1, 12, 5, false}, {1, 13, 3, true},  {12, 13, 3, true}, {12, 1, 2, false},
        {2, 0, 1, true},   {2, 7, 12, true},  {2, 1, 2, false},  {3, 1, 2, false},  {1, 9, 2, false},
        {1, 10, 1, false}, {1, 14, 2, false}, {1, 16, 2, false}, {1, 17, 1, false}, {1, 18, 2, false},
    };
    // The same two records are rewritten for each row, so nothing but the two sides and the
    // actor's class differs between cases.
    for (const Case& c : cases) {
        plat::wr_u32(actor, CHR::OFF_ROLE, c.side);
        plat::wr_u32(actor, CHR::OFF_SEL_CLASS, c.cls);
        plat::wr_u32(target, CHR::OFF_ROLE, c.target_side);
        EXPECT_EQ(btl_can_target(actor, target), c.allowed)
            << "side " << c.side << " class " << c.cls << " on side " << c.target_side;
    }
    plat::wr_u32(actor, CHR::OFF_ROLE, 2);
    plat::wr_u32(target, CHR::OFF_ROLE, 1);
    plat::wr_u32(target, CHR::OFF_STATE, BTL_STATE_FALLEN);
    EXPECT_FALSE(btl_can_target(actor, target)) << "a fallen unit is never a target";
    // A missing actor is answered with false instead of being read.
    EXPECT_FALSE(btl_can_target(nullptr, target));
}

// The scan finds present enemies only, so the look-ups for other sides never find anybody (kept as the game has
// it; see the note of this change).
TEST_F(Grid, TheLookUpsForOtherSidesFindNobody) {
    BattleUnit(kPlainKind).side(8).cell(5, 1).make();
    BattleUnit(kPlainKind).side(3).cell(6, 1).make();
    BattleUnit(8).side(1).cell(7, 1).make();
    // Each look-up runs on all three cells, so it also meets the cell where a unit of its own side
    // stands, and still returns -1 there.
    for (int32_t cell : {btl_cell(5, 1), btl_cell(6, 1), btl_cell(7, 1)}) {
        EXPECT_EQ(btl_cell_scan(cell, 1), -1);
        EXPECT_EQ(btl_cell_side8(cell), -1);
        // Side-3 units can be found through btl_cell_side3, which answers from the occupancy maps
        // once they are built; this scan does not find them.
        EXPECT_EQ(btl_cell_side3_scan(cell), -1);
        EXPECT_EQ(btl_cell_non_enemy(cell), -1);
        EXPECT_TRUE(btl_cell_no_enemy(cell));
    }
}

// A record can drop out of the scan in three separate ways: its state is fallen, it is away, or
// its in-use field is 0. Each is tried on a cell of its own, so losing one check fails one
// expectation.
TEST_F(Grid, EnemyLookUpsSkipFallenAwayAndFreedRecordsAndTakeTheFirstSlot) {
    uint8_t* fallen = BattleUnit(kPlainKind).side(2).cell(4, 0).state(BTL_STATE_FALLEN).make();
    uint8_t* away = BattleUnit(kPlainKind).side(2).cell(5, 0).away().make();
    uint8_t* freed = BattleUnit(kPlainKind).side(2).cell(6, 0).make();
    // Only the in-use field is cleared. Side and cell still describe an enemy at (6, 0), so a scan
    // that matched on those alone would find a freed record.
    plat::wr_u32(freed, CHR::OFF_IN_USE, 0);
    uint8_t* first = BattleUnit(kPlainKind).side(2).cell(7, 0).slot(10).make();
    BattleUnit(kPlainKind).side(2).cell(7, 0).slot(20).make();
    EXPECT_EQ(btl_cell_enemy(btl_cell(4, 0)), -1);
    EXPECT_EQ(btl_cell_enemy(btl_cell(5, 0)), -1);
    EXPECT_EQ(btl_cell_enemy(btl_cell(6, 0)), -1);
    // Slots 10 and 20 share the cell and the lower slot wins. The occupancy maps settle the same
    // clash the other way for unmarked units, so the two kinds of look-up can name different
    // units.
    EXPECT_EQ(btl_cell_enemy(btl_cell(7, 0)), unit_id(first));
    // Of the five records made, the fallen, away and freed ones are not counted; the two sharing a
    // cell both are.
    EXPECT_EQ(btl_enemy_count(), 2);
    EXPECT_NE(unit_id(fallen), -1);
    EXPECT_NE(unit_id(away), -1);
}

TEST_F(Grid, TheChestTheCastleAndTheSkippedSide) {
    uint8_t* hero = BattleUnit(8).side(1).cell(3, 3).make();
    uint8_t* chest = BattleUnit(kKindChest).side(2).cell(3, 3).make();
    uint8_t* castle = BattleUnit(656).side(1).cell(4, 3).make();
    uint8_t* skipped = BattleUnit(8).side(13).cell(5, 3).slot(300).make();
    // Side 13 is put on the deploy list explicitly, so that the -1 expected below comes from its
    // side and not from its being unlisted.
    deploy_list_add(skipped);
    uint8_t* enemy = BattleUnit(kPlainKind).side(2).make();
    const int32_t cell = btl_cell(3, 3);
    EXPECT_EQ(btl_cell_enemy(cell), unit_id(chest));
    EXPECT_EQ(btl_cell_chest(cell), unit_id(chest));
    // The chest is a side-2 unit, so the general enemy look-up returns it. Code that wants
    // something to fight needs this variant, or btl_cell_foe_of, which passes over the chest as
    // well.
    EXPECT_EQ(btl_cell_enemy_not_chest(cell), -1);
    EXPECT_EQ(btl_cell_unit_any(cell), unit_id(hero)) << "a chest is passed over for the deployed unit";
    EXPECT_EQ(btl_cell_foe_of(hero, cell), -1);
    EXPECT_EQ(btl_cell_ally_of(hero, btl_cell(4, 3)), -1) << "the castle is nobody's ally";
    EXPECT_EQ(btl_cell_ally_of(hero, btl_cell(5, 3)), -1) << "side 13 is skipped";
    EXPECT_EQ(btl_cell_foe_of(enemy, btl_cell(4, 3)), unit_id(castle)) << "but enemies may strike the castle";
}

TEST_F(Grid, TheOccupancyMaps) {
    // Cell A: an unmarked then a marked enemy; cell B: a marked enemy alone; cell C: two unmarked ones.
    const int32_t a = btl_cell(8, 1), b = btl_cell(9, 1), c = btl_cell(10, 1);
    // Slots are fixed because the build resolves shared cells by slot order; letting the builder
    // choose them would leave the expected winners to chance.
    uint8_t* plain_a = BattleUnit(kPlainKind).side(2).cell(8, 1).slot(1).make();
    uint8_t* marked_a = BattleUnit(kPlainKind).side(2).cell(8, 1).slot(2).marked().make();
    uint8_t* marked_b = BattleUnit(kPlainKind).side(2).cell(9, 1).slot(3).marked().make();
    BattleUnit(kPlainKind).side(2).cell(10, 1).slot(4).make();
    uint8_t* last_c = BattleUnit(kPlainKind).side(2).cell(10, 1).slot(5).make();
    BattleUnit(kPlainKind).side(2).cell(11, 1).slot(6).state(CHR::STATE_READY).make(); // not on the field
    BattleUnit(kPlainKind).side(2).cell(12, 1).slot(7).away().make();                  // gone
    uint8_t* party = BattleUnit(8).side(1).cell(3, 5).make();
    BattleUnit(8).side(1).cell(4, 5).listed(false).make(); // not deployed here
    uint8_t* third = BattleUnit(kPlainKind).side(3).cell(5, 5).slot(400).make();
    deploy_list_add(third);
    uint8_t* fifth = BattleUnit(kPlainKind).side(5).cell(6, 5).slot(401).make();
    deploy_list_add(fifth);

    // The maps are filled by this call from the units as they stand now, so every unit has to be
    // placed and listed before it. Later changes need another build before the maps are read.
    btl_occupancy_build();
    EXPECT_EQ(btl_unit_map[a], unit_id(plain_a));
    // Cell A holds both kinds of enemy and loses neither: the unmarked one is in the unit map and
    // the marked one in the marked map, under the same index.
    EXPECT_EQ(btl_marked_map[a], unit_id(marked_a));
    EXPECT_EQ(btl_unit_map[b], unit_id(marked_b)) << "a marked unit takes a free cell";
    EXPECT_EQ(btl_cell_enemy_last(b), unit_id(marked_b));
    EXPECT_EQ(btl_cell_enemy_first(c), unit_id(last_c)) << "the last unmarked unit in slot order";
    // This holds a unit id, not a cell number. Slots 2 and 3 are marked, and the later one
    // remains.
    EXPECT_EQ(btl_cell_mark_last, unit_id(marked_b));
    EXPECT_EQ(btl_cell_enemy_first(btl_cell(11, 1)), -1);
    EXPECT_EQ(btl_cell_enemy_first(btl_cell(12, 1)), -1);
    EXPECT_EQ(btl_cell_party_first(btl_cell(3, 5)), unit_id(party));
    EXPECT_EQ(btl_cell_party_first(btl_cell(4, 5)), -1);
    EXPECT_EQ(btl_cell_side3(btl_cell(5, 5)), unit_id(third));
    EXPECT_EQ(btl_unit_map[btl_cell(5, 5)], -1) << "side-3 units stand in their own map only";
    EXPECT_EQ(btl_cell_other_first(btl_cell(6, 5)), unit_id(fifth));
    EXPECT_EQ(btl_cell_enemy_first(btl_cell(3, 5)), -1);
    // An index just below or at the end of the map gives -1, the same answer as an empty cell, so
    // callers need no range check of their own.
    EXPECT_EQ(btl_cell_enemy_first(-1), -1);
    EXPECT_EQ(btl_cell_enemy_first(BTL_OCC_MAP), -1);

    btl_enemies_clear();
    btl_occupancy_build();
    // With no marked unit this value is 0, while an empty map entry is -1. A test against -1 would
    // not notice that nothing is marked.
    EXPECT_EQ(btl_cell_mark_last, 0);
    EXPECT_EQ(btl_unit_map[a], -1);
}

TEST_F(Grid, WhereAUnitMayStandOnTheHomeField) {
    uint8_t* unit = BattleUnit(8).side(1).cell(5, 5).make();
    // At home the open columns run from 2 to 15, and this corner and the next one are the two
    // extremes that must be accepted.
    EXPECT_EQ(btl_cell_enterable(unit, btl_cell(2, 0)), 1);
    EXPECT_EQ(btl_cell_enterable(unit, btl_cell(15, 6)), 1);
    EXPECT_EQ(btl_cell_enterable(unit, btl_cell(1, 0)), 0) << "columns 0 and 1 are closed at home";
    EXPECT_EQ(btl_cell_enterable(unit, btl_cell(16, 3)), 0);
    EXPECT_EQ(btl_cell_enterable_by(unit, 0, btl_cell(1, 0), true), 1) << "terrain skipped";
    EXPECT_EQ(btl_cell_enterable_by(nullptr, 8, btl_cell(4, 4), false), 1) << "by kind, without a record";
    // The unit's own cell is refused like any other occupied one, so a caller that allows staying
    // put has to handle that before asking.
    EXPECT_EQ(btl_cell_enterable(unit, btl_cell(5, 5)), 0) << "a deployed unit stands there (itself)";

    uint8_t* guest = BattleUnit(8).side(12).cell(6, 5).make();
    BattleUnit(kPlainKind).side(2).cell(7, 5).make();
    strip_cell_attr_set(btl_cell(8, 5), 3); // a wall
    EXPECT_EQ(btl_cell_enterable(unit, btl_cell(6, 5)), 0) << "a guest stands there";
    EXPECT_EQ(btl_cell_enterable(unit, btl_cell(7, 5)), 0) << "an enemy stands there";
    EXPECT_EQ(btl_cell_enterable(unit, btl_cell(8, 5)), 0) << "the strip refuses it";
    // Skipping terrain opened column 1 above, but it does not lift a strip attribute of 3.
    EXPECT_EQ(btl_cell_enterable_by(nullptr, 8, btl_cell(8, 5), true), 0);
    EXPECT_NE(unit_id(guest), -1);

    // Heavier than its limit, the unit stands nowhere.
    plat::wr_i64(unit, CHR::OFF_COST_LIMIT, 30);
    plat::wr_i64(unit, CHR::OFF_COST_USED, 31);
    EXPECT_EQ(btl_cell_enterable(unit, btl_cell(4, 4)), 0);
    EXPECT_EQ(btl_cell_enterable_by(unit, 0, btl_cell(4, 4), true), 0);
}

// The second argument of btl_cell_free_at adds column 16, the spawn edge, to the permitted cells.
// With 0 cell (16, 4) is refused, with 1 it is accepted, and an enemy already on the edge cell
// still blocks it.
TEST_F(Grid, PlacingANewUnitAndTheSpawnEdge) {
    BattleUnit(8).side(1).cell(5, 5).make();
    BattleUnit(kPlainKind).side(2).cell(16, 2).make();
    strip_cell_attr_set(btl_cell(9, 0), 1);
    EXPECT_EQ(btl_cell_free(btl_cell(4, 4)), 1);
    EXPECT_EQ(btl_cell_free(btl_cell(1, 4)), 0);
    EXPECT_EQ(btl_cell_free(btl_cell(5, 5)), 0);
    EXPECT_EQ(btl_cell_free(btl_cell(9, 0)), 0) << "any attribute but plain";
    EXPECT_EQ(btl_cell_free_at(btl_cell(16, 4), 0), 0);
    EXPECT_EQ(btl_cell_free_at(btl_cell(16, 4), 1), 1) << "the spawn edge lies outside the view";
    EXPECT_EQ(btl_cell_free_at(btl_cell(16, 2), 1), 0) << "unless an enemy already entered there";
}

TEST_F(Grid, CellsRefusedAroundAUnit) {
    uint8_t* unit = BattleUnit(8).side(1).cell(9, 6).make();
    // The count covers the cell and its neighbours, leaving out those outside the view. Around (0,
    // 0) that leaves (0, 0), (1, 0), (0, 1) and (1, 1), all in the closed columns 0 and 1, hence
    // 4.
    EXPECT_EQ(btl_cell_blocked_around(unit, btl_cell(0, 0)), 4) << "the four cells in view are closed at home";
    BattleUnit(kPlainKind).side(2).cell(6, 3).make();
    // The centre (5, 3) is itself free; the 1 comes from the enemy next to it at (6, 3).
    EXPECT_EQ(btl_cell_blocked_around(unit, btl_cell(5, 3)), 1);
    EXPECT_EQ(btl_cell_blocked_around(unit, btl_cell(9, 6)), 1) << "its own cell: it stands there";
}

TEST_F(Grid, EnemyListAndTheStageMask) {
    uint8_t* e1 = BattleUnit(kPlainKind).side(2).slot(3).make();
    uint8_t* s5 = BattleUnit(kPlainKind).side(5).slot(5).make();
    uint8_t* e2 = BattleUnit(kPlainKind).side(2).slot(7).make();
    BattleUnit(kPlainKind).side(2).slot(9).state(BTL_STATE_FALLEN).make();
    // btl_enemy_list is given no length, so the caller's array must have room for everything it
    // may write.
    int32_t ids[1448];
    ASSERT_EQ(btl_enemy_list(ids), 2);
    EXPECT_EQ(ids[0], unit_id(e1));
    EXPECT_EQ(ids[1], unit_id(e2));
    // With the flag set, side-5 units are listed among the enemies. The order stays by slot (3, 5,
    // 7), so the newcomer lands in the middle and positions taken from an earlier list no longer
    // hold.
    plat::wr_u32(sys_para, SP::OFF_STAGE_MASK_FLAG, 1);
    ASSERT_EQ(btl_enemy_list(ids), 3);
    EXPECT_EQ(ids[1], unit_id(s5));
}

TEST_F(Grid, DeployedUnitsByActionClass) {
    uint8_t* lifted = BattleUnit(8).side(1).action_class(18).make();
    BattleUnit(8).side(1).action_class(18).make();
    uint8_t* down = BattleUnit(8).side(1).action_class(18).hp(0).make();
    BattleUnit(8).side(1).action_class(17).make();
    BattleUnit(8).side(1).action_class(16).listed(false).make();
    for (uint8_t* u : {lifted, down}) plat::wr_u32(u, CHR::OFF_LIFT_MARK, 1);
    // Three units have class 18, but the one with 0 HP is not counted.
    EXPECT_EQ(btl_party_class18_count(), 2);
    EXPECT_EQ(btl_party_class17_count(), 1);
    EXPECT_EQ(btl_party_class16_count(), 0);
    // The reset goes by the same membership as the count: both units were marked above, and only
    // the one with HP loses its mark.
    btl_party_class18_reset();
    EXPECT_EQ(plat::rd_u32(lifted, CHR::OFF_LIFT_MARK), 0u);
    EXPECT_EQ(plat::rd_u32(down, CHR::OFF_LIFT_MARK), 1u) << "a member without HP is not one of them";
}

// Points, the defeat counter and the tally per kind follow different rules. A party unit raises
// only its tally, kind 681 raises both counters but earns no point, and the no-tally mark
// overrides everything, including double reward.
TEST_F(Grid, ADefeatCountsByTheFallenUnitsSideAndKind) {
    struct Case {
        const char* what;
        uint32_t side;
        int32_t kind;
        bool double_reward, no_tally;
        int64_t points, defeats, tally;
    } cases[] = {
        {"an enemy", 2, kPlainKind, false, false, 1, 1, 1},
        {"an enemy worth double", 2, kPlainKind, true, false, 2, 1, 1},
        {"kind 681", 2, kKind681, false, false, 0, 1, 1},
        {"a side-5 unit", 5, kPlainKind, false, false, 0, 0, 0},
        {"a party unit", 1, kPlainKind, false, false, 0, 0, 1},
        {"a unit not to be counted", 2, kPlainKind, true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The expected values are totals, not differences, so each case has to start from a
        // cleared world.
        battle_world_clear();
        uint8_t* u = BattleUnit(c.kind).side(c.side).make();
        plat::wr_u32(u, CHR::OFF_DOUBLE_REWARD, c.double_reward);
        plat::wr_u32(u, CHR::OFF_NO_TALLY, c.no_tally);
        btl_unit_defeated(u);
        EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_RATED_POINTS), c.points) << c.what; // a rated point each
        EXPECT_EQ(plat::rd_i64(sys_para, 817472), c.defeats) << c.what;
        // The tally is a row of 8-byte counters indexed by kind: kind 30 lies 8 x 30 = 240 bytes
        // past the start.
        EXPECT_EQ(plat::rd_i64(sys_para, 2333672 + 8 * c.kind), c.tally) << c.what;
        // The no-tally mark is used up by the defeat, so it does not carry over to a later one of
        // the same record.
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_NO_TALLY), 0u) << c.what;
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), BTL_STATE_FALLEN) << c.what;
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_BATTLE_MARK), 1u) << c.what;
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_IN_USE), 1u) << c.what << ": the record stays until a clear";
    }
    // Both counters stop at the ceiling.
    plat::wr_i64(sys_para, 817472, SAT_CAP);
    plat::wr_i64(sys_para, 2333672 + 8 * kPlainKind, SAT_CAP);
    btl_unit_defeated(BattleUnit(kPlainKind).side(2).make());
    EXPECT_EQ(plat::rd_i64(sys_para, 817472), SAT_CAP);
    EXPECT_EQ(plat::rd_i64(sys_para, 2333672 + 8 * kPlainKind), SAT_CAP);
}

TEST_F(Grid, EnemiesShiftAndClear) {
    uint8_t* at3 = BattleUnit(kPlainKind).side(2).cell(3, 1).make();
    uint8_t* at2 = BattleUnit(kPlainKind).side(2).cell(2, 1).make();
    uint8_t* fallen = BattleUnit(kPlainKind).side(2).cell(9, 1).make();
    uint8_t* party = BattleUnit(8).side(1).cell(5, 1).make();
    btl_unit_fall(fallen);
    // Each standing enemy moves one column to the left. One already at column 2 is released
    // instead of entering the closed columns, while fallen enemies and the party stay where they
    // are.
    btl_enemies_shift();
    EXPECT_EQ(plat::rd_i32(at3, CHR::OFF_CELL_X), 2);
    EXPECT_EQ(plat::rd_u32(at2, CHR::OFF_IN_USE), 0u) << "released at column 2";
    EXPECT_EQ(plat::rd_i32(fallen, CHR::OFF_CELL_X), 9);
    EXPECT_EQ(plat::rd_i32(party, CHR::OFF_CELL_X), 5);

    // Only the fallen enemy is released here, and its state and battle mark are reset so that the
    // record can be used afresh. The enemy still standing is kept until btl_enemies_clear, which
    // in turn spares the party.
    btl_enemies_clear_away();
    EXPECT_EQ(plat::rd_u32(fallen, CHR::OFF_IN_USE), 0u);
    EXPECT_EQ(plat::rd_u32(fallen, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_u32(fallen, CHR::OFF_BATTLE_MARK), 0u);
    EXPECT_EQ(plat::rd_u32(at3, CHR::OFF_IN_USE), 1u);
    btl_enemies_clear();
    EXPECT_EQ(plat::rd_u32(at3, CHR::OFF_IN_USE), 0u);
    EXPECT_EQ(plat::rd_u32(party, CHR::OFF_IN_USE), 1u);
}

TEST_F(Grid, TheDefenceRosterTakesAUnitOnceAndNothingBeyondItsEnd) {
    uint8_t* unit = BattleUnit(8).side(1).make();
    btl_sel_unit = unit_id(unit);
    btl_defence_join();
    // The unit to join is taken from btl_sel_unit, and the second call must leave the count at 1.
    btl_defence_join();
    EXPECT_EQ(plat::rd_u32(unit, CHR::OFF_DEFENCE_MARK), 1u);
    ASSERT_EQ(plat::rd_u32(sys_para, SP::OFF_DEFENCE_COUNT), 1u);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_DEFENCE_LIST), unit_id(unit));

    // The list holds 20: the 20th joins; a full list, or a count beyond it read from a damaged save, refuses the
    // next and writes nothing past the twentieth entry.
    uint8_t* late = BattleUnit(8).side(1).make();
    btl_sel_unit = unit_id(late);
    const struct {
        uint32_t count;
        bool joins;
    } cases[] = {{19, true}, {20, false}, {9999, false}};
    for (const auto& c : cases) {
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_COUNT, c.count);
        // Entry 19 is the last one in the list and entry 20 the first position beyond it. Both are
        // zeroed before each case, so a value found afterwards was written by this very call.
        plat::wr_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * 19, 0);
        plat::wr_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * 20, 0);
        // The earlier successful join set this mark. Without clearing it, the next cases could be
        // refused as repeats and would say nothing about the full list.
        plat::wr_u32(late, CHR::OFF_DEFENCE_MARK, 0);
        btl_defence_join();
        // A refused join leaves the count as it was: 9999 stays 9999 and is not brought down to
        // 20.
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEFENCE_COUNT), c.joins ? 20u : c.count) << c.count;
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * 19), c.joins ? unit_id(late) : 0) << c.count;
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * 20), 0) << c.count;
        EXPECT_EQ(plat::rd_u32(late, CHR::OFF_DEFENCE_MARK), c.joins ? 1u : 0u) << c.count;
    }
    btl_sel_unit = -1;
    btl_defence_join(); // nobody selected: nothing
}

TEST_F(Grid, TargetCellsAreListedOnceUpToTheirCapacity) {
    // The result is the position in the list, not a success flag: 40 gets position 0, 41 gets 1,
    // and adding 40 again returns its existing 0. Only a negative result means failure.
    EXPECT_EQ(btl_target_cell_add(40), 0);
    EXPECT_EQ(btl_target_cell_add(41), 1);
    EXPECT_EQ(btl_target_cell_add(40), 0);
    EXPECT_EQ(btl_target_cells.count, 2);
    // Each value is new, starting above 40 and 41, because a repeated cell would not raise the
    // count and the loop relies on the count to end.
    for (int32_t c = 100; btl_target_cells.count < BTL_CELL_MAP; c++) btl_target_cell_add(c);
    EXPECT_EQ(btl_target_cell_add(9999), -1);
    EXPECT_EQ(btl_target_cells.count, BTL_CELL_MAP);
}

// The battle sub-window is closed while no window is held, and closing it then is harmless; the courage window opens
// through the battle scene's own opener and leaves the sub-window alone.
TEST_F(Grid, TheSubWindowAndTheCourageWindow) {
    EXPECT_FALSE(btl_subwin_open());
    btl_subwin_close();
    EXPECT_FALSE(btl_subwin_open());
    btl_courage_win_open();
    // The pointer yuki_waku is set while the courage window is open and null once it is closed,
    // which is how both steps are checked.
    EXPECT_NE(yuki_waku, nullptr);
    EXPECT_FALSE(btl_subwin_open());
    yuki_win_close();
    EXPECT_EQ(yuki_waku, nullptr);
}

} // namespace
