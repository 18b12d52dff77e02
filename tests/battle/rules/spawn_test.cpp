// Enemies that appear by themselves: the cap, the rare filter, the kind picks by level, the first population, the
// columns of the home strip and the reinforcements.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_units.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "platform/bytes.hpp"
#include "quest/strip_layout.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"
#include "spawn_world.hpp"

namespace {

using Spawn = SpawnWorld;

TEST_F(Spawn, TheCapRisesWithTheLevelAndHalvesInASpecialEncounterOfNormalDifficulty) {
    struct Case {
        const char* what;
        uint32_t difficulty;
        int64_t level;
        uint32_t encounter;
        bool mission;
        int32_t cap;
    } cases[] = {
        {"level 2", 3, 2, 0, false, 4},
        {"level 3", 3, 3, 0, false, 5},
        {"level 26 of normal difficulty: 5, 8, 10 and 26 twice", 3, 26, 0, false, 10},
        {"the same during a special encounter", 3, 26, 1, false, 5},
        {"a chapter boss halves nothing", 3, 26, 4, false, 10},
        {"level 26 of a hard difficulty", 4, 26, 0, false, 12},
        {"where an encounter halves nothing", 6, 26, 3, false, 12},
        {"the top of normal difficulty", 3, 5000, 0, false, 22},
        {"the top of a hard difficulty", 4, 5000, 0, false, 22},
        {"a mission", 3, 1, 0, true, 64},
    };
    for (const Case& c : cases) {
        clear();
        plat::wr_u32(sys_para, kDifficulty, c.difficulty);
        adventure_level(c.level);
        plat::wr_u32(sys_para, kEncounterKind, c.encounter);
        plat::wr_u32(sys_para, kMission, c.mission ? 1 : 0);
        EXPECT_EQ(btl_enemy_cap(), c.cap) << c.what;
    }
}

TEST_F(Spawn, RoomForOneMoreEnemy) {
    adventure_level(1); // cap 4
    for (int32_t i = 0; i < 3; i++) BattleUnit(30).side(2).cell(10 + i, 1).make();
    BattleUnit(683).side(2).cell(10, 2).make(); // aura kinds and chests are not counted
    BattleUnit(661).side(2).cell(11, 2).make();
    EXPECT_TRUE(btl_enemy_room());
    BattleUnit(30).side(2).cell(13, 1).make();
    EXPECT_FALSE(btl_enemy_room());
    plat::wr_u32(sys_para, kMission, 1);
    EXPECT_TRUE(btl_enemy_room()) << "a mission always has room";
}

TEST_F(Spawn, RareKindsStayRare) {
    struct Case {
        const char* what;
        int32_t kind, present;
        uint32_t difficulty;
        std::vector<uint16_t> draws;
        bool ok;
    } cases[] = {
        {"a plain kind passes without a draw", 30, 5, 3, {}, true},
        {"a rare kind with none present passes on any draw", 902, 0, 3, {99}, true},
        {"with one present below 80", 902, 1, 3, {79}, true},
        {"and not at 80", 902, 1, 3, {80}, false},
        {"with three present below 40", 1153, 3, 3, {139}, true},
        {"and not at 40", 1153, 3, 3, {140}, false},
        {"never with four present", 242, 4, 3, {}, false},
        {"never on a hard difficulty", 987, 0, 4, {}, false},
        {"nor on the hardest", 1105, 0, 6, {}, false},
    };
    for (const Case& c : cases) {
        clear();
        plat::wr_u32(sys_para, kDifficulty, c.difficulty);
        for (int32_t i = 0; i < c.present; i++) BattleUnit(c.kind).side(2).cell(3 + i, 0).make();
        RandomScript script;
        script.rnd(c.draws);
        EXPECT_EQ(btl_spawn_kind_ok(c.kind), c.ok) << c.what;
        EXPECT_EQ(script.rnd_left(), 0u) << c.what;
    }
}

TEST_F(Spawn, KindPresentAtThePlace) {
    uint8_t* u = BattleUnit(31).side(2).cell(5, 5).state(CHR::STATE_HIDDEN).make();
    EXPECT_TRUE(btl_kind_present(31)) << "a fallen one still belongs to the place";
    EXPECT_FALSE(btl_kind_present(30));
    plat::wr_u32(u, CHR::OFF_MISSION_MARK, 1);
    EXPECT_FALSE(btl_kind_present(31)) << "a mission's unit is elsewhere";
}

// Level 1 reads records 2 and 1 only; the kept table's value s chooses from the candidate after it.
TEST_F(Spawn, ThePickReadsTheRecordsOfTheLevelsPlace) {
    kinds(0, {40, 41, 42, 43});
    kinds(1, {11, 12, 13});
    kinds(2, {21, 22, 23});
    kinds(3, {31, 32, 33});
    kinds(99, {991, 992, 993});
    kinds(98, {981, 982, 983});
    kinds(100, {1001, 1002, 1003});
    kinds(101, {1011, 1012, 1013});
    struct Case {
        int64_t level;
        int32_t s;
        int32_t kind;
    } cases[] = {
        // level 1: 2.0, 1.1, 1.0
        {1, 0, 12},
        {1, 1, 11},
        {1, 2, 21},
        {101, 2, 21},
        // level 3: 4.0 (none), 3.1, 3.0, 2.2, 2.1, 1.2
        {3, 0, 31},
        {3, 3, 13},
        // level 100: 101.0, 100.1, 100.0, 99.2, 99.1, 98.2
        {100, 0, 1002},
        {100, 4, 983},
        {100, 5, 1011},
    };
    for (const Case& c : cases) {
        kept_table({c.s});
        EXPECT_EQ(btl_spawn_pick_kind(c.level), c.kind) << c.level << " " << c.s;
        EXPECT_EQ(kept_table_reads(), 1u) << "one value of the kept table a pick";
    }
}

TEST_F(Spawn, WithNothingThatPassesThePickFallsBackUnfiltered) {
    plat::wr_u32(sys_para, kDifficulty, 4); // rare kinds never pass on a hard difficulty
    kinds(2, {242});
    kinds(1, {987, 0});
    kinds(0, {40});
    EXPECT_EQ(btl_spawn_pick_kind(1), 40) << "the first word of record 0";
    // Level 3 falls back on 2.0, 1.1 and 1.0, rare or not.
    kinds(1, {987, 1105});
    kinds(2, {242, 0, 0});
    kept_table({1});
    EXPECT_EQ(btl_spawn_pick_kind(3), 987) << "from index 2 of 242, 1105, 987";
    kinds(0, {0});
    kinds(1, {0, 0});
    kinds(2, {0});
    const uint32_t reads = kept_table_reads();
    EXPECT_EQ(btl_spawn_pick_kind(1), 0);
    EXPECT_EQ(kept_table_reads(), reads) << "nothing to choose from draws nothing";
}

TEST_F(Spawn, AKindMetAHundredTimesMayBecomeItsPair) {
    kinds(1, {829});
    plat::wr_i64(sys_para, kTallies + 8 * 829, 100);
    // Two of the party change kinds more often: a chance of (2 + 1) x 10 per cent.
    for (int32_t row : {1, 2}) BattleUnit(8).cell(1, row).specials({971}).make();
    {
        RandomScript script;
        script.rnd({29, 30});
        EXPECT_EQ(btl_spawn_pick_kind(1), 864) << "the pair of 829";
        EXPECT_EQ(btl_spawn_pick_kind(1), 829);
    }
    plat::wr_i64(sys_para, kTallies + 8 * 829, 99);
    RandomScript script; // below a hundred defeats nothing is drawn
    EXPECT_EQ(btl_spawn_pick_kind(1), 829);
    kinds(1, {30});
    plat::wr_i64(sys_para, kTallies + 8 * 30, 100);
    script.rnd({0});
    EXPECT_EQ(btl_spawn_pick_kind(1), 30) << "a kind without a pair stays";
}

TEST_F(Spawn, TheBossEncountersReinforcementPick) {
    kinds(6, {61, 62, 63});
    kinds(5, {51, 52, 53});
    kinds(4, {41, 42, 43});
    kept_table({6});
    // Below level 111: the same words as the plain pick, the rare filter left out.
    EXPECT_EQ(btl_spawn_pick_kind_reinf(5), 51) << "6.0, 5.1, 5.0, 4.2, 4.1 (3.2 empty): index 7 % 5";
    // From 111: value 0 of pick records 202.. turned by the turn count.
    for (int32_t r = 202; r <= 234; r++) pick(r, {static_cast<int16_t>(r * 10)});
    plat::wr_i64(sys_para, kTurnCount, 3); // entry i: record 202 + (3 + 1 + i) % 31
    kept_table({0});
    EXPECT_EQ(btl_spawn_pick_kind_reinf(111), (202 + 5) * 10);
    kept_table({30});
    EXPECT_EQ(btl_spawn_pick_kind_reinf(111), (202 + 4) * 10) << "31 entries: 31 % 31 is entry 0";
    // From 211 the kind x = 240 + t % 23 = 243 joins as entries 8 and 9 while present, the list cut to ten.
    pick(243, {2430});
    BattleUnit(243).side(2).cell(5, 5).make();
    kept_table({8});
    EXPECT_EQ(btl_spawn_pick_kind_reinf(211), 2430) << "entry 9";
    kept_table({9});
    EXPECT_EQ(btl_spawn_pick_kind_reinf(211), (202 + 4) * 10) << "entry 0 again after ten";
    // Entries of value 0 are stepped over.
    for (int32_t r = 202; r <= 234; r++) pick(r, {0});
    pick(220, {77});
    EXPECT_EQ(btl_spawn_pick_kind_reinf(111), 77);
}

// The first population of a new game at adventure level 1: columns 15 down to 6, then the random additions and
// removals of the runtime library's generator toward six. The real generators from their starting states.
TEST_F(Spawn, TheFirstPopulationOfANewGame) {
    home_strip_kinds();
    kept_table_fresh();
    RandomScript script;
    btl_spawn_initial();
    const std::vector<Placed> got = enemies();
    // Columns 15 down to 6 made; the removals toward six empty columns 11-15 and cannot reach the rest.
    const std::vector<Placed> want = {{33, 10, 3, 1, 4}, {33, 10, 6, 1, 4}, {30, 10, 2, 1, 4},
                                      {30, 10, 5, 1, 4}, {31, 9, 0, 1, 4},  {30, 8, 5, 1, 4},
                                      {661, 8, 1, 1, 4}, {30, 7, 1, 1, 4},  {33, 6, 5, 1, 4}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(plat::rd_u32(sys_para, kFirstPopulation), 1u);
    EXPECT_EQ(plat::rd_i64(sys_para, kLastSpawnLevel), 1);
    std::set<std::pair<int32_t, int32_t>> cells;
    for (const Placed& p : got) {
        EXPECT_TRUE(cells.insert({p.col, p.row}).second) << "two enemies on " << p.col << "," << p.row;
        EXPECT_GE(p.col, 6);
        EXPECT_LE(p.col, 15);
    }
    // Once per game.
    btl_spawn_initial();
    EXPECT_EQ(enemies(), got);
}

// The large population keeps twelve, and starts without aura enemies or chests short of the spawn edge.
TEST_F(Spawn, TheLargeFirstPopulation) {
    home_strip_kinds();
    plat::wr_u32(sys_para, kLargePopulation, 1);
    kinds(1, {683, 31, 30});
    kept_table({1, 2, 1, 0, 0, 0, 1}); // now and then the aura kind 683
    RandomScript script;
    btl_spawn_initial();
    const std::vector<Placed> got = enemies();
    EXPECT_LE(got.size(), 12u);
    EXPECT_GE(got.size(), 4u);
    int32_t purged = 0;
    for (int32_t slot = CHR_SLOTS::STAGE1_FIRST; slot <= CHR_SLOTS::STAGE1_LAST; slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        purged += plat::rd_u32(u, CHR::OFF_IN_USE) == 0 && plat::rd_i32(u, CHR::OFF_KIND) == 683;
    }
    EXPECT_GT(purged, 0) << "some aura enemy was made and released";
    for (const Placed& p : got) {
        EXPECT_NE(p.kind, 683) << p;
        EXPECT_FALSE(p.kind == 661 && p.col <= 13) << p;
    }
}

// A column at the spawn edge: the first unit one level up, the rows from a fresh table value, each row's kind by
// its own draw: a chest, a treasure, ordinary enemies up to the cap. At adventure level 1 a treasure row holds
// nothing (the aura kinds come from level 20 on).
TEST_F(Spawn, AColumnAtTheSpawnEdge) {
    home_strip_kinds();
    {
        RandomScript script;
        // First unit on row 6, rows from 0: a chest (its chance 100 <= 16 x 100 / 16, then an unused draw), a second
        // chest row that is ordinary, a treasure row left empty, two ordinary rows, one that finds the cap of 4 plain
        // enemies reached, and the first unit's own row. Each unit made takes one more value (its special-move roll,
        // 99: none).
        script.table({6, 99, 0, 80, 100, 55, 99, 80, 99, 97, 10, 99, 10, 99, 10, 10});
        btl_spawn_column(16);
        EXPECT_EQ(script.table_left(), 0u);
        const std::vector<Placed> want = {
            {31, 16, 6, 2, 4}, {661, 16, 0, 1, 4}, {31, 16, 1, 1, 4}, {31, 16, 3, 1, 4}, {31, 16, 4, 1, 4}};
        EXPECT_EQ(enemies(), want);
        EXPECT_EQ(plat::rd_u32(sys_para, kColumnEnemies), 4u);
        EXPECT_EQ(plat::rd_u32(sys_para, kChests), 1u);
        EXPECT_EQ(plat::rd_u32(sys_para, kTreasures), 0u);
    }

    // At level 20 (a cap of 8) a treasure row holds the aura kind of the first tier, a second treasure row is
    // ordinary, and the other rows fill up.
    clear();
    home_strip_kinds();
    adventure_level(20);
    kinds(20, {31});
    md.kind_of(682, "オーラ");
    RandomScript script;
    script.table({6, 99, 0, 97, 99, 97, 99, 10, 99, 10, 99, 10, 99, 10, 99, 10});
    btl_spawn_column(16);
    EXPECT_EQ(script.table_left(), 0u);
    const std::vector<Placed> with_aura = {{31, 16, 6, 21, 4}, {682, 16, 0, 20, 4}, {31, 16, 1, 20, 4},
                                           {31, 16, 2, 20, 4}, {31, 16, 3, 20, 4},  {31, 16, 4, 20, 4},
                                           {31, 16, 5, 20, 4}};
    EXPECT_EQ(enemies(), with_aura);
    EXPECT_EQ(plat::rd_u32(sys_para, kColumnEnemies), 6u);
    EXPECT_EQ(plat::rd_u32(sys_para, kTreasures), 1u);
}

// Columns 6 and 7 never hold a chest: a chest row there is ordinary in fallback, which asks the count of 25 and
// not the cap.
TEST_F(Spawn, ChestRowsThatPlaceNoChest) {
    home_strip_kinds();
    for (int32_t col : {7, 6}) {
        RandomScript script;
        // No draw of a chest's chance; each unit made takes its special-move roll.
        script.table({0, 99, 1, 80, 99, 80, 99, 80, 99, 80, 99, 80, 99, 80, 99, 80});
        btl_spawn_column(col);
        EXPECT_EQ(script.table_left(), 0u) << col;
    }
    EXPECT_EQ(enemies().size(), 14u) << "beyond the cap of 4";
    EXPECT_EQ(plat::rd_u32(sys_para, kChests), 0u);

    // Having gone back (the last spawn level two above), a chest row draws its chance and still places none.
    {
        clear();
        home_strip_kinds();
        plat::wr_i64(sys_para, kLastSpawnLevel, 3);
        RandomScript script;
        script.table({0, 99, 1, 80, 10, 0, 99, 0, 99, 0, 99, 0, 0, 0, 0});
        btl_spawn_column(15);
        for (const Placed& p : enemies()) EXPECT_NE(p.kind, 661);
    }
    // A special chest due at the next level (the schedule's first falls due at adventure level 20) makes the first
    // row a chest's.
    clear();
    home_strip_kinds();
    adventure_level(19);
    kinds(19, {30, 31, 32});
    RandomScript script;
    script.table({0, 99, 1, 0, 10, 0, 99, 0, 99, 0, 99, 0, 99, 0, 0, 0});
    script.table(std::vector<int32_t>(20, 0)); // the further rows ordinary
    btl_spawn_column(15);
    EXPECT_EQ(plat::rd_u32(sys_para, kChests), 1u);
    EXPECT_EQ(chest_special_due(1), 2) << "not taken by the spawn: the chest's opening takes it";
}

TEST_F(Spawn, TheBossOfALevelStep) {
    home_strip_kinds();
    adventure_level(25);
    kinds(25, {0, 0, 0, 0, 45});
    md.kind_of(45, "ボス");
    // The first unit on row 3; every row after it a treasure row or an ordinary one, however many are made.
    std::vector<int32_t> draws = {3, 99, 0};
    draws.resize(40, 99);
    RandomScript script;
    script.table(draws);
    btl_spawn_column(15);
    const uint8_t* boss = chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST);
    ASSERT_EQ(plat::rd_i32(boss, CHR::OFF_KIND), 45);
    EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_STAGE_MARKER), 1u) << "the encounter mark of step 25";
    EXPECT_EQ(plat::rd_u32(sys_para, kBossFlag), 1u);
    // At the edge, level 24 reaches the same step.
    clear();
    home_strip_kinds();
    adventure_level(74);
    kinds(75, {36}); // record 75 has no boss word
    md.kind_of(36, "テキ");
    script.table(draws);
    btl_spawn_column(16);
    boss = chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST);
    EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_STAGE_MARKER), 3u) << "no boss word: a picked kind bears the mark";
    EXPECT_EQ(plat::rd_i64(boss, CHR::OFF_LEVEL), 75);
}

// On a hard difficulty rare kinds met before come back in the columns, one draw below their number.
TEST_F(Spawn, HardColumnsBringBackRareKindsMet) {
    struct Case {
        uint16_t draw;
        std::vector<int32_t> kinds;
    } cases[] = {
        {0, {31, 987, 987, 987}},    // 0 < 2 met: entry 0 % 2
        {1, {31, 1153, 1153, 1153}}, // entry 1 % 2
        {2, {31, 31, 31, 31}},       // not below 2: the picked kind
    };
    for (const Case& c : cases) {
        clear();
        home_strip_kinds();
        plat::wr_u32(sys_para, kDifficulty, 4);
        plat::wr_i64(sys_para, kTallies + 8 * 987, 1);
        plat::wr_i64(sys_para, kTallies + 8 * 1153, 1);
        RandomScript script;
        script.table({3, 99, 0, 10, 99, 10, 99, 10, 99, 10, 10, 10, 10});
        script.rnd(std::vector<uint16_t>(100, c.draw)); // making a unit on a hard difficulty draws too
        btl_spawn_column(15);
        std::vector<int32_t> got;
        for (const Placed& p : enemies()) got.push_back(p.kind);
        EXPECT_EQ(got, c.kinds) << c.draw;
    }
}

// Mode 0 at level 1: the cap of 4 gives the threshold (4 - 0 / 2) x 3 / 2 = 6 for the table's draw, from
// column 9 on. A kind of the world's kind list comes one level below the player's own unit of it.
TEST_F(Spawn, ReinforcementsAtThePartysTurn) {
    home_strip_kinds();
    plat::wr_u32(sys_para, SP::OFF_KIND_LIST, 1);
    plat::wr_u32(sys_para, SP::OFF_KIND_LIST + 4, 31);
    BattleUnit(31).side(1).level(20).cell(2, 0).make();
    // One value a cell from (9, 0) down each column; a unit made takes one more.
    std::vector<int32_t> draws;
    for (int32_t v = 0; v < 49; v++) {
        draws.push_back(v == 0 ? 5 : v == 8 ? 6 : v == 20 ? 0 : 99); // (9, 0) placed, (10, 1) not, (11, 6)
        if (v == 0 || v == 20) draws.push_back(99);
    }
    RandomScript script;
    script.table(draws);
    btl_spawn_enemies(0);
    EXPECT_EQ(enemies(), (std::vector<Placed>{{31, 9, 0, 19, 2}, {31, 11, 6, 19, 2}}));
    EXPECT_EQ(plat::rd_u32(sys_para, kReinforcements), 2u);
}

TEST_F(Spawn, ReinforcementsDuringAnActionBringTenAtMostAndSeventyInAll) {
    home_strip_kinds();
    for (int32_t i = 0; i < 65; i++) BattleUnit(30).side(2).cell(0, i % 7).make();
    // The limit 70 halves the first column to 4; every draw is below (70 - 32) x 3 / 2.
    std::vector<int32_t> draws;
    for (int32_t v = 0; v < 84; v++) {
        draws.push_back(0);
        if (v < 5) draws.push_back(99);
    }
    RandomScript script;
    script.table(draws);
    btl_spawn_enemies(1);
    EXPECT_EQ(btl_enemy_count_plain(), 70);
    int32_t made = 0;
    for (const Placed& p : enemies())
        if (p.col != 0) {
            made++;
            EXPECT_EQ(p.col, 4) << "from column 4";
        }
    EXPECT_EQ(made, 5);
}

TEST_F(Spawn, ABossEncounterFillsOnlyItsMarkedCells) {
    home_strip_kinds();
    kinds(2, {0});
    kinds(1, {0, 0, 0});
    kinds(1, {35});
    plat::wr_u32(sys_para, kEncounterKind, 4);
    for (int32_t i = 0; i < 10; i++) BattleUnit(30).side(2).cell(3 + i, 6).make();
    marker(1, 1);
    marker(14, 3);
    marker(7, 2);
    BattleUnit(30).side(2).cell(7, 2).make(); // taken
    RandomScript script;
    script.table({99, 99}); // the special-move rolls of the two made
    btl_spawn_enemies(0);
    std::vector<Placed> got = enemies();
    got.erase(got.begin(), got.begin() + 11);
    EXPECT_EQ(got, (std::vector<Placed>{{35, 1, 1, 1, 2}, {35, 14, 3, 1, 2}}));
    EXPECT_EQ(plat::rd_u32(sys_para, kReinforcements), 2u);
}

// While the stage mask is on, the rows are mixed and a second draw may make a kind-667 unit that counts turns.
TEST_F(Spawn, MaskedReinforcements) {
    home_strip_kinds();
    plat::wr_u32(sys_para, kStageMask, 1);
    for (uint32_t cell = 0; cell < 7 * 22; cell++)
        plat::wr_u32(sys_para, kPassMask + 4 * cell, 1); // the stage's ground
    plat::wr_i64(sys_para, kRounds, 25);
    BattleUnit(8).side(1).cell(2, 0).make();
    std::vector<int32_t> draws(100, 99);
    draws[0] = 0;  // placed
    draws[1] = 19; // e below 20
    RandomScript script;
    script.table(draws);
    btl_spawn_enemies(0);
    const std::vector<Placed> got = enemies();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, 667);
    EXPECT_EQ(got[0].level, 3) << "level 1 + 25 / 10";
    const uint8_t* u = chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST);
    const int64_t turns = plat::rd_i64(u, 3192);
    EXPECT_TRUE(turns == 2 || turns == 3) << turns;
}

// The stage's own enemies take its marked cells, at the stage level; a marked cell holds one, however often the
// stage calls, also while the stage mask is on.
TEST_F(Spawn, TheStagesEnemiesOnTheirMarkedCells) {
    plat::wr_u32(sys_para, kEnemySequence, 1);
    plat::wr_i64(sys_para, kStageLevel, 30);
    marker(5, 2);
    marker(9, 4);
    RandomScript script;
    btl_spawn_enemies(2);
    EXPECT_EQ(enemies(), (std::vector<Placed>{{803, 5, 2, 30, 2}, {804, 9, 4, 30, 2}}));
    plat::wr_u32(sys_para, kStageMask, 1);
    btl_spawn_enemies(2);
    EXPECT_EQ(enemies().size(), 2u);
    plat::wr_u32(chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST), CHR::OFF_BATTLE_MARK, 1); // fallen and away: cleared
    btl_spawn_enemies(2);
    EXPECT_EQ(enemies(), (std::vector<Placed>{{807, 5, 2, 30, 2}, {804, 9, 4, 30, 2}}));
}

} // namespace
