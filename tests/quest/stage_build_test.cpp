// The stage builder: the cell lists from the placement codes, a treasure map's and a quest's enemies, bosses and
// party, a defence battle, and the mission's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <set>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/units/chr_records.hpp"
#include "quest/map_cells.hpp"
#include "quest/quest_layout.hpp"
#include "quest/stage_build.hpp"
#include "quest/stage_cells.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "stage_world.hpp"

namespace {

using namespace stage_test;

constexpr int32_t kStage = 12; // shows map 12

// A unit of the bound game in a stage bank slot.
struct Placed {
    int32_t kind, x, y;
    uint32_t mark;
    // Orders by kind, x, y and then mark, which std::multiset needs, and also supplies the
    // equality used to compare two sorties.
    auto operator<=>(const Placed&) const = default;
};

class StageBuild : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        // Stage 211 is the one a defence battle is built on. It is set after the base set-up,
        // which prepares md.
        set_stage(md, 211, 3);
    }
    // The stage units made so far, in slot order.
    static std::vector<uint8_t*> stage_units() {
        std::vector<uint8_t*> out;
        // The null check comes before the read, so an empty slot is skipped. The party units made
        // by party() sit in slots from 245 up, beyond this scan, so the counts hold stage units
        // only.
        for (int32_t slot = 1; slot <= 240; slot++)
            if (uint8_t* u = chr_get_by_slot(slot); u && plat::rd_u32(u, CHR::OFF_IN_USE)) out.push_back(u);
        return out;
    }
    // The grid is 22 cells wide and a cell number is row * 22 + column: row 2, column 13 is 57.
    // The cell lists use the same numbering, so the two can be compared directly.
    static int32_t cell_of(const uint8_t* u) {
        return plat::rd_i32(u, CHR::OFF_CELL_Y) * 22 + plat::rd_i32(u, CHR::OFF_CELL_X);
    }
    // The party: unit ids 256.. with their formation slots, listed for the sortie.
    void party(std::initializer_list<int32_t> positions) {
        // Each position given is a formation slot, and the order of the arguments is the order of
        // the sortie list: party({0, 2, 4}) makes units 256, 257 and 258 for slots 0, 2 and 4.
        int32_t i = 0;
        for (int32_t pos : positions) {
            uint8_t* u = unit_make(256 + i, 8, "なかま", 245 + i);
            plat::wr_i32(u, CHR::OFF_SORTIE_POS, pos);
            // A different value for each unit, so that the test can tell that a sortie sets the
            // unit's HP from its own record.
            plat::wr_i64(u, CHR::OFF_FINAL, 100 + i);
            plat::wr_i32(sys_para, SP::OFF_SORTIE_LIST + 4 * i, 256 + i);
            i++;
        }
        // After the loop i is the number of units listed, so the count matches the ids written.
        plat::wr_i32(sys_para, SP::OFF_SORTIE_COUNT, i);
    }
    // Start codes 716.. on column 0 and 1, enemy codes on columns 4-11, boss codes on column 14.
    static void codes(int32_t stage, int32_t enemy_cells) {
        // Map row 1 is grid row 0. Code 716 + 2 goes to column 0, map row 3, which is cell 2 * 22
        // = 44; codes 721 to 725 go to column 1.
        for (int32_t i = 0; i < 10; i++) put_code(stage, i / 5, 1 + i % 5, static_cast<uint16_t>(716 + i));
        // At most 30 cells may be asked for: i = 29 gives code 769, the last enemy code, and i =
        // 30 would give 770, a class-1 code. Thirty cells fill columns 4 to 8, seven to a column
        // and two in the last.
        for (int32_t i = 0; i < enemy_cells; i++) put_code(stage, 4 + i / 7, 1 + i % 7, static_cast<uint16_t>(740 + i));
        // Map rows 2 to 5, which are grid rows 1 to 4 of column 14.
        for (int32_t i = 0; i < 4; i++) put_code(stage, 14, 2 + i, static_cast<uint16_t>(779 + i));
    }
    // Builds a treasure map record and makes it the sortie's target, so a test only has to call
    // quest_stage_build() afterwards. The returned record lets it check what the build writes
    // back.
    uint8_t* map_record(int32_t stars, std::initializer_list<uint16_t> enemies,
                        std::initializer_list<uint16_t> bosses) {
        uint8_t* r = tizu_alloc();
        r[TIZU::OFF_FLAGS] = static_cast<uint8_t>(stars << TIZU::F_STARS_SHIFT);
        plat::wr_u16(r, TIZU::OFF_STAGE, kStage);
        r[TIZU::OFF_TURN_LIMIT] = 30;
        // The build adds this to the adventure level, so a player at level 20 meets enemies of
        // level 24.
        plat::wr_i64(r, TIZU::OFF_PLUS, 4);
        uint32_t i = 0;
        for (uint16_t k : enemies) plat::wr_u16(r, TIZU::enemy(i++), k);
        // The bosses have their own array, so the index starts again from 0.
        i = 0;
        for (uint16_t k : bosses) plat::wr_u16(r, TIZU::special(i++), k);
        // Run kind 1 means a map, and the run map word then holds the record's id. For a quest,
        // kind 2, the same word holds the stage number.
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 1);
        plat::wr_i32(sys_para, SP::OFF_RUN_MAP, plat::rd_i32(r, TIZU::OFF_ID));
        return r;
    }
    // A quest record of the block, made the sortie's target.
    uint8_t* quest_record(int32_t definition, int64_t level, int32_t stage = kStage) {
        // The new record goes behind the existing ones at index n and gets id 300 + n, so repeated
        // calls in one test give separate quests with separate ids.
        const uint32_t n = plat::rd_u32(tizu_quest_block, TQB::OFF_QUEST_COUNT);
        uint8_t* q = tizu_quest_block + TQB::OFF_QUESTS + n * QUEST::SIZE;
        // Clears what the slot held before, above all an event count that would make the build
        // take the quest's enemies as already drawn.
        std::memset(q, 0, QUEST::SIZE);
        q[QUEST::OFF_IN_USE] = 1;
        // Definition 0 means a generated quest; any other number names the quest's definition,
        // whose enemy count and boss the build takes.
        q[QUEST::OFF_GENERATED] = definition == 0;
        plat::wr_i32(q, QUEST::OFF_ID, 300 + static_cast<int32_t>(n));
        plat::wr_i32(q, QUEST::OFF_DEFINITION, definition);
        plat::wr_i64(q, QUEST::OFF_LEVEL, level);
        plat::wr_u32(q, QUEST::OFF_TURN_LIMIT, 10);
        // Raised only after the record is filled in, so the block counts no half-written quest.
        plat::wr_u32(tizu_quest_block, TQB::OFF_QUEST_COUNT, n + 1);
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 2);
        plat::wr_i32(sys_para, SP::OFF_RUN_MAP, stage);
        plat::wr_i32(sys_para, SP::OFF_RUN_QUEST, 300 + static_cast<int32_t>(n));
        return q;
    }
};

TEST_F(StageBuild, PlacementCodesFillTheCellLists) {
    struct Code {
        int32_t column, map_row;
        uint16_t code;
    };
    // Each placement range is tested with codes inside it, mostly its first and last, and 735,
    // 739, 778 and 783 lie just outside. Start codes count from 715, so 734 is index 19 and 735 is
    // out; the other lists count from their first code, so enemy code 769 is index 769 - 740 = 29.
    const Code placed[] = {{0, 1, 716},  {1, 7, 734},  {2, 2, 740},  {3, 3, 769},  {4, 4, 770},  {5, 5, 773},
                           {6, 6, 774},  {7, 7, 777},  {8, 1, 779},  {9, 2, 782},  {10, 3, 735}, {11, 4, 739},
                           {12, 5, 778}, {13, 6, 783}, {14, 0, 741}, {15, 8, 742}, {15, 9, 743}};
    for (const Code& c : placed) put_code(kStage, c.column, c.map_row, c.code);
    stage_cells_read(kStage);
    struct Want {
        const STAGE_CELL_LIST& list;
        // The number of entries the list offers, not of cells found: the start list says 20
        // although only two of its cells are set.
        int32_t count;
        std::vector<std::pair<int32_t, int32_t>> cells; // index, grid cell
    };
    const Want want[] = {
        {stage_cells_start, 20, {{1, 0}, {19, 6 * 22 + 1}}},
        {stage_cells_enemy, 30, {{0, 1 * 22 + 2}, {29, 2 * 22 + 3}}},
        {stage_cells_class1, 4, {{0, 3 * 22 + 4}, {3, 4 * 22 + 5}}},
        {stage_cells_class2, 4, {{0, 5 * 22 + 6}, {3, 6 * 22 + 7}}},
        {stage_cells_boss, 4, {{0, 0 * 22 + 8}, {3, 1 * 22 + 9}}},
    };
    for (const Want& w : want) {
        EXPECT_EQ(w.list.count, w.count);
        // Counts the filled entries, where -1 means no cell. A code sorted into a wrong entry is
        // caught here even though the loop below looks only at the expected indices.
        int32_t set = 0;
        for (int32_t c : w.list.cell) set += c >= 0;
        EXPECT_EQ(set,
                  static_cast<int32_t>(w.cells.size())); // the other codes are not placements; rows 0, 8, 9 not grid
        for (auto [index, cell] : w.cells) EXPECT_EQ(w.list.cell[index], cell) << index;
    }
    // The reset has to empty the cells as well as the count, or a stage with fewer codes would
    // inherit cells from the one before.
    stage_cells_reset();
    EXPECT_EQ(stage_cells_enemy.count, 0);
    EXPECT_EQ(stage_cells_enemy.cell[0], -1);
}

TEST_F(StageBuild, AThreeStarMapMakesItsEnemiesAndBossesAndPlacesTheParty) {
    codes(kStage, 30);
    set_level(20);
    party({0, 2, 4});
    // A deploy list and three guests from the home field, which the build must set aside before it
    // writes the sortie's own list over them.
    plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST, 256);
    plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 4, 300);
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 2);
    plat::wr_u32(sys_para, SP::OFF_GUEST_COUNT, 3);
    // Three stars make thirty enemies, drawn from the two kinds, and four bosses, which share the
    // one kind listed.
    uint8_t* map = map_record(3, {600, 601}, {650});

    // Takes its target from the run words and the party from the sortie list, so both have to be
    // in place by now.
    quest_stage_build();

    // Stage parameters.
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG), 1u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_STAGE_ID), static_cast<uint32_t>(kStage));
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_TURN_COUNTER), 1);
    EXPECT_EQ(plat::rd_u64(sys_para, SP::OFF_TURN_LIMIT), 30u);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAGE_LEVEL), 24);     // adventure level + the map's plus value
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAGE_EXP), 848 * 30); // the level curve at 24, x 30 at three stars
    // The stage level 24 gives 48 gold, so this value depends on the plus value as well.
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAGE_GOLD), 24 * 20 / 10);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_MUSIC_STAGE), 9);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_PASS_MASK + 4 * 255), 1u);
    EXPECT_EQ(plat::rd_i32(strip(), STRIP::OFF_STAGE), kStage);

    // Thirty enemies fill the thirty enemy cells; four bosses stand on the boss cells in order.
    std::set<int32_t> enemy_cells, boss_cells;
    std::vector<int32_t> bosses;
    int32_t n = 0;
    // The party is outside these slots, so each unit met here was made by the build and must have
    // the stage's level.
    for (uint8_t* u : stage_units()) {
        n++;
        EXPECT_EQ(plat::rd_i64(u, CHR::OFF_LEVEL), 24);
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_STANDING);
        // The marker separates the two groups: 0 is a common enemy, 5 a map's boss and 6 a quest's
        // boss.
        const uint32_t mark = plat::rd_u32(u, CHR::OFF_STAGE_MARKER);
        if (mark == 0) {
            const int32_t kind = plat::rd_i32(u, CHR::OFF_KIND);
            EXPECT_TRUE(kind == 600 || kind == 601) << kind;
            enemy_cells.insert(cell_of(u));
        } else {
            EXPECT_EQ(mark, 5u); // a map's boss
            EXPECT_EQ(plat::rd_i32(u, CHR::OFF_KIND), 650);
            bosses.push_back(cell_of(u));
        }
    }
    EXPECT_EQ(n, 34);
    std::set<int32_t> all_enemy_cells;
    // The map row 1 + i % 7 less 1 is the grid row. For i = 29 that is row 1 and column 4 + 4 = 8,
    // cell 30.
    for (int32_t i = 0; i < 30; i++) all_enemy_cells.insert((1 + i % 7 - 1) * 22 + 4 + i / 7);
    // Compared as sets, because which enemy gets which cell is left open; thirty different cells
    // for thirty enemies also prove that no cell was used twice.
    EXPECT_EQ(enemy_cells, all_enemy_cells);
    // A vector in slot order, since for the bosses the order counts: the first one must stand on
    // the cell of code 779.
    EXPECT_EQ(bosses, (std::vector<int32_t>{1 * 22 + 14, 2 * 22 + 14, 3 * 22 + 14, 4 * 22 + 14}));
    EXPECT_EQ(sys_para[SP::OFF_KIND_SEEN + 600] + sys_para[SP::OFF_KIND_SEEN + 650], 2);
    EXPECT_EQ(map[TIZU::OFF_SPECIAL_MET], 1);

    // The party stands on the start cells of its formation slots: code 716 + slot.
    const int32_t starts[3] = {0 * 22 + 0, 2 * 22 + 0, 4 * 22 + 0};
    for (int32_t i = 0; i < 3; i++) {
        const uint8_t* u = chr_get_by_id(256 + i);
        EXPECT_EQ(cell_of(u), starts[i]) << i;
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_STANDING);
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_MISSION_MARK), 1u);
        EXPECT_EQ(plat::rd_u16(u, CHR::OFF_BATTLE_FLAG), 1);
        // The HP starts from the unit's OFF_FINAL value, which party() set to 100 + i.
        EXPECT_EQ(plat::rd_i64(u, CHR::OFF_HP), 100 + i);
        // The deploy list now names the sortie's units, and the 300 that stood second has been
        // replaced by 257.
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * i), 256 + i);
    }
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEPLOY_COUNT), 3u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_SORTIE_COUNT_COPY), 3u);
    EXPECT_EQ(plat::rd_i32(map, TIZU::OFF_PARTY_SIZE), 3);
    EXPECT_EQ(plat::rd_i32(map, TIZU::OFF_PARTY + 8), 258);
    // The home field's deploy list and guests are kept for the mission's end.
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEPLOY_SAVED_COUNT), 2u);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_DEPLOY_SAVED + 4), 300);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_GUEST_COUNT_SAVED), 3u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_GUEST_COUNT), 0u);
}

TEST_F(StageBuild, TheMissionEndRestoresTheDeployListAndLaysTheHomeField) {
    codes(kStage, 30);
    party({0, 1});
    uint8_t* home = unit_make(400, 8, "るすばん", 250); // stands on the home field through the mission
    // It stands on the field but is not in the sortie list, so neither the build nor the mission's
    // end may send it to rest.
    plat::wr_u32(home, CHR::OFF_STATE, CHR::STATE_STANDING);
    plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST, 400);
    plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 4, 401);
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 2);
    plat::wr_u32(sys_para, SP::OFF_GUEST_COUNT, 1);
    map_record(0, {600}, {650});
    quest_stage_build();
    // Without units on the stage the checks that the slots are emptied would pass without testing
    // anything.
    ASSERT_FALSE(stage_units().empty());
    // These words and bytes are set by hand to non-zero values, so that the checks below show the
    // mission's end really clears them.
    plat::wr_u32(sys_para, SP::OFF_STAGE_SCALE_FLAG, 1);
    plat::wr_i32(sys_para, SP::OFF_ENEMY_SEQ_POS, 7);
    plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, 1);
    sys_para[SP::OFF_FIELD_PHASE5] = 1;
    plat::wr_u32(sys_para, SP::OFF_UNIT_HOLD, 1);
    stand_in_calls().clear();

    // Undoes the build: it takes the stage units and the sortie off the field, brings the saved
    // deploy list and guests back and lays the home floor.
    quest_mission_end();

    // The sortie units left the map and rest; the hold is over.
    for (int32_t id : {256, 257}) EXPECT_EQ(plat::rd_u32(chr_get_by_id(id), CHR::OFF_STATE), CHR::STATE_RESTING) << id;
    EXPECT_EQ(plat::rd_u32(home, CHR::OFF_STATE), CHR::STATE_STANDING); // the home field's units stay
    EXPECT_FALSE(chr_hold_active());
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG), 0u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEPLOY_COUNT), 2u);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_DEPLOY_LIST), 400);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_DEPLOY_LIST + 4), 401);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_GUEST_COUNT), 1u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_SORTIE_COUNT), 0u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_STAGE_SCALE_FLAG), 0u);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_ENEMY_SEQ_POS), 0);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE), 0u);
    EXPECT_EQ(sys_para[SP::OFF_FIELD_PHASE5], 0);
    // The slots must be free again, since the next sortie makes its units in the same bank.
    for (int32_t slot = 121; slot <= 240; slot++) ASSERT_EQ(plat::rd_u32(chr_get_by_slot(slot), CHR::OFF_IN_USE), 0u);
    // The home field is stage 445's generated floor again.
    EXPECT_EQ(plat::rd_i32(strip(), STRIP::OFF_STAGE), kStageHomeField);
    EXPECT_EQ(plat::rd_u32(strip(), STRIP::OFF_FLOOR), 1u);
    EXPECT_EQ(map_strip_active, 1);
}

// There are fewer cells than enemies here: ten enemy cells and two class-1 cells for fifteen
// enemies, so three of them are not made.
TEST_F(StageBuild, FlyersTakeTheirCellsFirstAndEnemiesWithoutACellAreLeftOut) {
    codes(kStage, 10);
    // Class-1 indices 0 and 1, on grid rows 0 and 2 of column 13, which are cells 13 and 57.
    put_code(kStage, 13, 1, 770);
    put_code(kStage, 13, 3, 771);
    party({0});
    map_record(1, {610, 600}, {}); // fifteen enemies over a span of twenty, no bosses
    quest_stage_build();
    std::vector<uint8_t*> units = stage_units();
    EXPECT_EQ(units.size(), 12u); // ten enemy cells and the two class-1 cells
    // Kind 610 comes first in slot order and takes class-1 index 0, so the flyers are placed
    // before the enemy cells are given out.
    EXPECT_EQ(plat::rd_i32(units[0], CHR::OFF_KIND), 610);
    EXPECT_EQ(cell_of(units[0]), 0 * 22 + 13);
    std::set<int32_t> cells;
    for (uint8_t* u : units) cells.insert(cell_of(u));
    EXPECT_EQ(cells.size(), units.size()); // no cell holds two
    EXPECT_TRUE(cells.count(2 * 22 + 13));
    // The map lists no boss, so no unit may carry a boss marker, although boss codes are present
    // on the stage.
    for (uint8_t* u : units) EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STAGE_MARKER), 0u);
}

TEST_F(StageBuild, AGeneratedQuestDrawsItsKindsFromThePickTablesAndKeepsThemForTheNextSortie) {
    // Pick record r holds kinds 3r - 300, 3r - 299, 3r - 298: a kind names its record.
    for (int32_t r = 301; r <= 404; r++) {
        // The kinds of a record can be turned back into its number: record 330 holds 690 to 692,
        // and (692 + 300) / 3 in whole numbers is 330 again.
        uint8_t* rec = md.record(para::TBL_PICK, r);
        for (int32_t v = 0; v < 3; v++)
            plat::wr_u16(rec, PICK::OFF_VALUES + 2 * v, static_cast<uint16_t>(3 * r - 300 + v));
    }
    codes(kStage, 30);
    party({0});
    for (int32_t round = 0; round < 12; round++) {
        // Moves the random numbers on by a different amount each round, so that the twelve rounds
        // try different draws.
        for (int32_t i = 0; i < round; i++) rnd_get();
        uint8_t* q = quest_record(0, 300);
        quest_stage_build();
        // Event 0 is the first enemy, and its kind gives back the record the draw began with.
        const int32_t first = (plat::rd_i32(q + QEVENT::at(0), QEVENT::OFF_KIND) + 300) / 3;
        EXPECT_GE(first, 301);
        EXPECT_LE(first, 301 + 96); // a level of 300 draws among the first 97 records
        // Clears the stage before the next round builds on it.
        quest_mission_end();
    }

    // A new record with no events yet, so this build has to draw the enemies itself. Its level of
    // 30 becomes the stage level as it is.
    uint8_t* q = quest_record(0, 30);
    quest_stage_build();
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAGE_LEVEL), 30);
    EXPECT_EQ(plat::rd_u64(sys_para, SP::OFF_TURN_LIMIT), 10u);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAGE_GOLD), 30 * 200);
    const uint32_t events = plat::rd_u32(q, QUEST::OFF_EVENT_COUNT);
    ASSERT_EQ(events, 11u); // ten enemies and the boss
    // The boss follows the ten enemies, so it is event 10, counted from 0.
    const uint8_t* boss = q + QEVENT::at(10);
    EXPECT_EQ(plat::rd_u32(boss, QEVENT::OFF_TYPE), QEVENT::TYPE_BOSS);
    const int32_t p = (plat::rd_i32(q + QEVENT::at(0), QEVENT::OFF_KIND) + 300) / 3;
    // If the draw began at record 310, the boss comes from record 313 and its kind is 3 * 313 -
    // 300 = 639.
    EXPECT_EQ(plat::rd_i32(boss, QEVENT::OFF_KIND), 3 * (p + 3) - 300); // value 0 of record p + 3
    // A multiset, because the order in which the units were made does not matter, while two equal
    // entries must still count as two.
    std::multiset<Placed> first;
    for (uint8_t* u : stage_units())
        first.insert({plat::rd_i32(u, CHR::OFF_KIND), plat::rd_i32(u, CHR::OFF_CELL_X),
                      plat::rd_i32(u, CHR::OFF_CELL_Y), plat::rd_u32(u, CHR::OFF_STAGE_MARKER)});
    EXPECT_EQ(first.size(), 11u);
    quest_mission_end();

    // The next sortie meets the same enemies on the same cells.
    for (int32_t i = 0; i < 5; i++) rnd_get();
    quest_stage_build();
    std::multiset<Placed> second;
    for (uint8_t* u : stage_units())
        second.insert({plat::rd_i32(u, CHR::OFF_KIND), plat::rd_i32(u, CHR::OFF_CELL_X),
                       plat::rd_i32(u, CHR::OFF_CELL_Y), plat::rd_u32(u, CHR::OFF_STAGE_MARKER)});
    EXPECT_EQ(second, first);
    // Still 11 and not 22: the second sortie uses the recorded events and adds none.
    EXPECT_EQ(plat::rd_u32(q, QUEST::OFF_EVENT_COUNT), 11u);
}

TEST_F(StageBuild, AFixedQuestsEnemyCountBossAndBossItem) {
    for (int32_t r = 301; r <= 404; r++) {
        uint8_t* rec = md.record(para::TBL_PICK, r);
        // Values 0 and 1 of a record lie 200 apart, so a kind shows both its record and its value:
        // 830 is value 0 of record 330, and 1030 is value 1.
        plat::wr_u16(rec, PICK::OFF_VALUES, static_cast<uint16_t>(r + 500)); // one kind a record
        plat::wr_u16(rec, PICK::OFF_VALUES + 2, static_cast<uint16_t>(r + 700));
    }
    uint8_t* def = md.record(para::TBL_QUEST, 30);
    // The definition asks for twenty enemies, a boss of kind 650 and an item that the boss must
    // carry.
    plat::wr_i32(def, QUESTP::OFF_ENEMY_COUNT, 20);
    plat::wr_i32(def, QUESTP::OFF_BOSS_KIND, 650);
    plat::wr_i32(def, QUESTP::OFF_BOSS_ITEM, 1889);
    codes(kStage, 30);
    party({0});
    // Definition 30 leads to the pick records from 300 + 30 = 330 on, so no draw is involved and
    // the kinds can be listed exactly.
    uint8_t* q = quest_record(30, 25);
    quest_stage_build();

    // Five kinds from records 330-332, then the extras of a twenty-enemy stage: value 1 of 333, value 0 of 333 and
    // of 334.
    std::set<int32_t> kinds;
    int32_t enemies = 0;
    uint8_t* boss = nullptr;
    for (uint8_t* u : stage_units())
        if (plat::rd_u32(u, CHR::OFF_STAGE_MARKER))
            boss = u;
        else
            enemies++, kinds.insert(plat::rd_i32(u, CHR::OFF_KIND));
    // The boss is counted apart from the twenty, which makes 21 events in all.
    EXPECT_EQ(enemies, 20);
    // The first five are both values of 330 and 331 and value 0 of 332; 1033, 833 and 834 are the
    // extras.
    EXPECT_EQ(kinds, (std::set<int32_t>{830, 1030, 831, 1031, 832, 1033, 833, 834}));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_KIND), 650);
    EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_STAGE_MARKER), 6u); // a quest's boss
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_FIXED_DROP), 1889);
    // Its enemies are recorded, but its definition's own events (none here) replace them at the next sortie.
    EXPECT_EQ(plat::rd_u32(q, QUEST::OFF_EVENT_COUNT), 21u);
    quest_mission_end();

    // Once its item has dropped, the boss comes without it.
    sys_para[SP::OFF_QUEST_ITEM_FLAGS + 30] = 1;
    quest_stage_build();
    // The count is again 20 + 1 = 21, so the events of the first sortie were replaced and not
    // added to.
    EXPECT_EQ(plat::rd_u32(q, QUEST::OFF_EVENT_COUNT), 21u);
    for (uint8_t* u : stage_units()) {
        if (plat::rd_u32(u, CHR::OFF_STAGE_MARKER)) {
            // Only the drop goes: the boss itself still comes, since the count above includes it.
            EXPECT_EQ(plat::rd_i32(u, CHR::OFF_FIXED_DROP), 0);
        }
    }
}

TEST_F(StageBuild, TheLimitBreakQuestsMeasureTheirEnemiesLevel) {
    struct Case {
        int32_t definition;
        int64_t adventure, unit_level, want;
    };
    // Definitions 110, 111 and 115 give the adventure level but at least 1000: 50 becomes 1000 and
    // 2500 stays. 112 to 114 give the higher of the adventure level and the unit's, so 300 and 800
    // become 800. Definition 31 is an ordinary quest and keeps the 40 of its record.
    const Case cases[] = {
        {110, 50, 10, 1000},    {111, 50, 10, 1000},  {111, 2500, 10, 2500}, {115, 1200, 10, 1200},
        {112, 1500, 800, 1500}, {113, 300, 800, 800}, {114, 300, 800, 800},  {114, 1200, 800, 1200},
        {114, 300, 500, 500},   {31, 300, 500, 40},
    };
    codes(kStage, 30);
    for (const Case& c : cases) {
        // Made again for each case, because the mission's end empties the sortie list. The unit's
        // level is written after this, or making the unit would undo it.
        party({0});
        plat::wr_i64(chr_get_by_id(256), CHR::OFF_LEVEL, c.unit_level);
        set_level(c.adventure);
        quest_record(c.definition, 40);
        quest_stage_build();
        EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAGE_LEVEL), c.want) << c.definition << " " << c.adventure;
        // Of these definitions only 114 sets a goal kind, 2; the others leave it at 0.
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_GOAL_KIND), c.definition == 114 ? 2u : 0u);
        quest_mission_end();
    }
}

TEST_F(StageBuild, ADefenceBattlePlacesTheArrivalsAndTheDefenders) {
    // Only two enemy cells, one fewer than the arrivals, while the start cells are enough for all
    // defenders.
    codes(211, 2);
    for (int32_t i = 0; i < 3; i++) {
        // The arrivals exist as units before the build, which only places them. A map's or quest's
        // enemies are made by the build itself.
        unit_make(500 + i, 600, "てき", 1 + i);
        plat::wr_i32(sys_para, SP::OFF_RUN_TABLE + 4 * i, 500 + i);
        unit_make(256 + i, 8, "まもり", 245 + i);
        plat::wr_i32(sys_para, SP::OFF_DEFENCE_PARTY + 4 * i, 256 + i);
    }
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_COUNT, 3);
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_PARTY_COUNT, 3);
    set_level(77);
    // Neither a map nor a quest was named as the target, so the build makes a defence battle on
    // stage 211.
    quest_stage_build();
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_STAGE_ID), 211u);
    EXPECT_EQ(plat::rd_u64(sys_para, SP::OFF_TURN_LIMIT), 99u);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAGE_EXP), 0);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAGE_LEVEL), 77);
    // Two enemy cells for three arrivals: the third waits.
    EXPECT_EQ(cell_of(chr_get_by_id(500)), 0 * 22 + 4);
    EXPECT_EQ(cell_of(chr_get_by_id(501)), 1 * 22 + 4);
    EXPECT_EQ(plat::rd_u32(chr_get_by_id(501), CHR::OFF_DEFENCE_MARK), 2u);
    EXPECT_EQ(plat::rd_u32(chr_get_by_id(502), CHR::OFF_STATE), CHR::STATE_PLACED);
    // The count goes to 0 even though unit 502 found no cell and stays in the placed state.
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEFENCE_COUNT), 0u);
    // The defenders stand on the first start cells in the order of their list, down column 0:
    // cells 0, 22 and 44.
    for (int32_t i = 0; i < 3; i++) EXPECT_EQ(cell_of(chr_get_by_id(256 + i)), i * 22) << i;
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEPLOY_COUNT), 3u);

    // Its end sends the deploy list's units home.
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 1);
    stand_in_calls().clear();
    // With the defence flag set, the units to send to rest are read from the deploy list, which
    // the build filled with the three defenders.
    quest_mission_end();
    for (int32_t id : {256, 257, 258})
        EXPECT_EQ(plat::rd_u32(chr_get_by_id(id), CHR::OFF_STATE), CHR::STATE_RESTING) << id;
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEFENCE_FLAG), 0u);
}

// The defence list holds 20: a count word beyond it (a damaged save) places the twenty and reads no further, though
// cells are left.
TEST_F(StageBuild, ADefenceReadsNoMoreArrivalsThanTheListHolds) {
    // Thirty cells are more than the 21 arrivals need, so a lack of cells cannot be what keeps the
    // last one off the stage.
    codes(211, 30);
    for (int32_t i = 0; i < 21; i++) {
        unit_make(500 + i, 600, "てき", 1 + i);
        plat::wr_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * i, 500 + i);
    }
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_COUNT, 21);
    const uint8_t* beyond = chr_get_by_id(520);
    // A copy of the whole record, so that a change to any of its fields is noticed, not only to
    // its state or cell.
    const std::vector<uint8_t> before(beyond, beyond + CHR::SIZE);
    quest_stage_build();
    for (int32_t i = 0; i < 20; i++) EXPECT_EQ(plat::rd_u32(chr_get_by_id(500 + i), CHR::OFF_DEFENCE_MARK), 2u) << i;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), beyond)) << "the 21st is neither placed nor sent away";
    // The count is cleared here too, although it was larger than the number of arrivals placed.
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEFENCE_COUNT), 0u);
}

TEST_F(StageBuild, TheEnemySequenceRunsOnlyWhileItsFlagIsSet) {
    // The flag is still 0, so the call gives no kind.
    EXPECT_EQ(stage_enemy_seq_next(), 0);
    plat::wr_u32(sys_para, SP::OFF_STAGE_SCALE_FLAG, 1);
    EXPECT_EQ(stage_enemy_seq_next(), 803); // the first call gives entry 1
    EXPECT_EQ(stage_enemy_seq_next(), 804);
    // Position 105 is one before the end: the next call moves to 106 and gives the last kind.
    plat::wr_i32(sys_para, SP::OFF_ENEMY_SEQ_POS, 105);
    EXPECT_EQ(stage_enemy_seq_next(), 1169);
    EXPECT_EQ(stage_enemy_seq_next(), 0); // past the last kind nothing more comes
    // The call that gave 0 left the position at 106, so further calls cannot run past the end of
    // the table.
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_ENEMY_SEQ_POS), 106);
}

} // namespace
