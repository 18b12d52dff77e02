// Making the stage's enemies: boss bonuses and skills, the strongest groups' skills, the limit-break quests'
// giant and copies, the seen marks, who may join a limit-break quest, and the developer's check.
#include <gtest/gtest.h>

#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "game_folder.hpp"
#include "mainscene/main_services.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_records.hpp"
#include "quest/stage_build.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "stage_world.hpp"

namespace {

using namespace stage_test;

// Stats are eight bytes each, so stat 3 sits 24 bytes into its array.
int64_t stat(const uint8_t* u, uint32_t array, uint32_t s) {
    return plat::rd_i64(u, array + 8 * s);
}
uint32_t special(const uint8_t* u, uint32_t i) {
    return plat::rd_u32(u, CHR::OFF_SPECIAL_SKILLS + 4 * i);
}
// Looks in the skill set that the record marks as current, so the answer changes with that index.
uint32_t skill(const uint8_t* u, uint32_t e) {
    return plat::rd_u32(u, CHR::skillset_entry(plat::rd_u32(u, CHR::OFF_SKILLSET_CUR), e));
}

// Adds kinds with known base values to the stage world, so that a made enemy can be compared with
// an unmarked twin or with the hero. Run kind 1 is a run on a map, the default here; limit_break()
// switches to 2, a run on a quest.
class StageEnemy : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        const std::initializer_list<uint32_t> base = {200, 60, 40, 30, 20, 20, 20, 20, 20, 20};
        for (int32_t k : {650, 1145, 1156, 209, 1330, 1156, 1157, 8}) md.kind_of(k, "てき").base(base);
        md.kind_of(700, "つよい").base(base).rank(6);
        md.kind_of(701, "ふつう").base(base).rank(5);
        md.kind_of(8, "ヒーロー").base({300, 80, 50, 40, 30, 30, 30, 30, 30, 30});
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 1);
    }
    uint8_t* make(int32_t kind, int64_t level, int32_t boss) {
        return chr_get_by_id(stage_enemy_create(2, 3, kind, level, boss));
    }
    // A fixed quest of the definition as the sortie's target, with one sortie unit of the hero's kind.
    uint8_t* limit_break(int32_t definition) {
        uint8_t* q = tizu_quest_block + TQB::OFF_QUESTS;
        std::memset(q, 0, QUEST::SIZE);
        q[QUEST::OFF_IN_USE] = 1;
        plat::wr_i32(q, QUEST::OFF_ID, 300);
        plat::wr_i32(q, QUEST::OFF_DEFINITION, definition);
        plat::wr_u32(tizu_quest_block, TQB::OFF_QUEST_COUNT, 1);
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 2);
        // The run names its quest by id: 300 has to match the id written into the record above, or
        // the run would point at no quest.
        plat::wr_i32(sys_para, SP::OFF_RUN_QUEST, 300);
        // Level 700 is far from the 50 the tests ask for, so a level taken over from the hero
        // shows. The record is returned because the copies' stats are compared with it.
        uint8_t* hero = UnitSpec(8).id(256).slot(245).level(700).recalc().make();
        plat::wr_i32(sys_para, SP::OFF_SORTIE_LIST, 256);
        plat::wr_u32(sys_para, SP::OFF_SORTIE_COUNT, 1);
        return hero;
    }
};

TEST_F(StageEnemy, BossBonusesByLevelGroupAndRank) {
    struct Case {
        const char* what;
        int32_t kind;
        int64_t level;
        bool quest;
        int64_t hp, mp, other;
    };
    // The three numbers are percentages of the twin's final values, for stat 0, stat 1 and the
    // rest. Both quest rows fit 100 + 8x for the first two and 100 + x for the rest: x = 20 gives
    // 260, 260 and 120, while x = 0 leaves 100. Kind 700 comes twice because its rank counts on a
    // quest but not on a map, where it gets the plain values.
    const Case cases[] = {
        {"plain", 650, 50, false, 300, 300, 125},
        {"above level 100", 650, 150, false, 500, 300, 150},
        {"group A", 1145, 150, false, 1500, 300, 160},
        {"group B", 1156, 150, false, 2500, 300, 170},
        {"rank 6 on a quest", 700, 60, true, 260, 260, 120},     // x = (60 - 20) / 2 = 20
        {"rank 5 below its level", 701, 8, true, 100, 100, 100}, // x = 0
        {"rank 6 on a map", 700, 60, false, 300, 300, 125},
        {"kind 209", 209, 50, false, 500, 300, 300},
    };
    for (const Case& c : cases) {
        // Set before both units are made, because the bonus and the stage marker depend on the
        // kind of run.
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, c.quest ? 2 : 1);
        // The same kind and level without the boss mark has the values the bonus is taken from.
        const uint8_t* twin = make(c.kind, c.level, 0);
        const uint8_t* boss = make(c.kind, c.level, 1);
        ASSERT_TRUE(twin && boss) << c.what;
        EXPECT_EQ(plat::rd_u32(twin, CHR::OFF_STAGE_MARKER), 0u);
        // With zero stats the growth check below would hold for any percentage.
        ASSERT_GT(stat(twin, CHR::OFF_FINAL, 2), 0) << c.what;
        EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_STAGE_MARKER), c.quest ? 6u : 5u) << c.what;
        for (uint32_t s = 0; s < 10; s++) {
            const int64_t pct = s == 0 ? c.hp : s == 1 ? c.mp : c.other;
            // Multiplies before it divides, and the division drops the fraction: 125 percent of a
            // final value of 30 gives 25 * 30 / 100 = 7 as growth.
            EXPECT_EQ(stat(boss, CHR::OFF_GROWTH, s), (pct - 100) * stat(twin, CHR::OFF_FINAL, s) / 100)
                << c.what << " " << s;
            EXPECT_EQ(stat(boss, CHR::OFF_PERMANENT, s), 0) << c.what; // moved into the growth
        }
        EXPECT_EQ(stat(boss, CHR::OFF_FINAL, 0), stat(boss, CHR::OFF_BASE, 0) + stat(boss, CHR::OFF_GROWTH, 0));
        EXPECT_EQ(plat::rd_i64(boss, CHR::OFF_HP), stat(boss, CHR::OFF_FINAL, 0)) << c.what;
        chr_stage_units2_clear();
    }
}

TEST_F(StageEnemy, SkillsOfBossesAndOfTheStrongestGroups) {
    const uint8_t* fixed = make(209, 50, 1);
    EXPECT_EQ(skill(fixed, 1), 75u);
    for (uint32_t e = 2; e <= 4; e++) EXPECT_EQ(skill(fixed, e), 0u);
    EXPECT_EQ(special(fixed, 5), 0u); // neither hard nor above level 100

    const uint8_t* strong = make(650, 150, 1);
    // These fill special slots 5 to 8 in this order. The groups below differ in single slots: 1145
    // has 958 instead of 957 in slot 6, and 1156 also has 960 instead of 959 in slot 7.
    const uint32_t boss_skills[4] = {984, 957, 959, 987};
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(special(strong, 5 + i), boss_skills[i]);
    const uint8_t* a = make(1145, 150, 1);
    const uint32_t a_skills[4] = {984, 958, 959, 987};
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(special(a, 5 + i), a_skills[i]);
    const uint8_t* b = make(1156, 20, 0); // every unit of the groups, boss or not
    const uint32_t b_skills[4] = {984, 958, 960, 0};
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(special(b, 5 + i), b_skills[i]);

    // Difficulty 4 is enough without a high level: the boss below is level 30 and still gets the
    // skills. The units above were made before this was set.
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    const uint8_t* hard = make(650, 30, 1);
    EXPECT_EQ(special(hard, 5), 984u);
    EXPECT_EQ(special(hard, 8), 987u);
}

TEST_F(StageEnemy, SeenMarksOnTheMapAndInTheWorld) {
    uint8_t* map = tizu_alloc();
    // The same kind stands in an enemy slot and in a special slot, so only the boss mark can
    // decide which of the two counts as met.
    plat::wr_u16(map, TIZU::enemy(2), 650);
    plat::wr_u16(map, TIZU::special(1), 650);
    plat::wr_i32(sys_para, SP::OFF_RUN_MAP, plat::rd_i32(map, TIZU::OFF_ID));
    make(650, 10, 0);
    EXPECT_EQ(map[TIZU::OFF_ENEMY_MET + 2], 1);
    EXPECT_EQ(map[TIZU::OFF_SPECIAL_MET + 1], 0);
    make(650, 10, 1);
    EXPECT_EQ(map[TIZU::OFF_SPECIAL_MET + 1], 1);
    EXPECT_EQ(sys_para[SP::OFF_KIND_SEEN + 650], 1);
    // Probe units mark nothing in the world.
    plat::wr_u32(sys_para, SP::OFF_PROBE_MODE, 1);
    // A kind not made before in this test, so a seen mark could only come from this unit.
    make(1145, 10, 0);
    EXPECT_EQ(sys_para[SP::OFF_KIND_SEEN + 1145], 0);
}

// Each block sets one quest definition and asks for enemies at level 50, which the builder then
// changes. The made flag tells the outcome: 2 for the giant of 111, 1 for the copy of 112, 3 for
// the one of 115, and 0 for a unit left alone.
TEST_F(StageEnemy, TheLimitBreakQuestsTurnTheirEnemiesIntoGiantsAndCopies) {
    {
        limit_break(111);
        const uint8_t* giant = make(1330, 50, 1);
        EXPECT_EQ(plat::rd_i64(giant, CHR::OFF_LEVEL), 10000);
        EXPECT_EQ(stat(giant, CHR::OFF_FINAL, 0), 1000000);
        EXPECT_EQ(stat(giant, CHR::OFF_FINAL, 1), 9999);
        EXPECT_EQ(stat(giant, CHR::OFF_FINAL, 3), 400000);
        EXPECT_EQ(stat(giant, CHR::OFF_FINAL, 6), 250000);
        EXPECT_EQ(plat::rd_i64(giant, CHR::OFF_HP), 1000000);
        EXPECT_EQ(skill(giant, 0), 87u);
        EXPECT_EQ(plat::rd_u32(giant, CHR::OFF_SEL_SKILL), 87u);
        EXPECT_EQ(special(giant, 5), 982u);
        EXPECT_EQ(special(giant, 6), 1055u);
        EXPECT_EQ(giant[CHR::OFF_MADE_FLAGGED], 2);
        EXPECT_EQ(plat::rd_i32(giant, CHR::OFF_BORROWED_KIND), 1330);
        EXPECT_EQ(make(650, 50, 0)[CHR::OFF_MADE_FLAGGED], 0); // other kinds stay as they are
    }
    {
        chr_stage_units2_clear();
        const uint8_t* hero = limit_break(112);
        const uint8_t* copy = make(650, 50, 0);
        EXPECT_EQ(plat::rd_i32(copy, CHR::OFF_KIND), 8);
        EXPECT_EQ(plat::rd_i64(copy, CHR::OFF_LEVEL), 700);
        for (uint32_t s = 0; s < 32; s++) EXPECT_EQ(stat(copy, CHR::OFF_FINAL, s), stat(hero, CHR::OFF_FINAL, s)) << s;
        EXPECT_EQ(copy[CHR::OFF_MADE_FLAGGED], 1);
        // Made with boss 0, yet the copy carries the marker that a boss has on a quest.
        EXPECT_EQ(plat::rd_u32(copy, CHR::OFF_STAGE_MARKER), 6u);
    }
    {
        chr_stage_units2_clear();
        const uint8_t* hero = limit_break(113);
        const uint8_t* copy = make(650, 50, 0);
        // Definition 113 starts from the hero's base values, not the final ones: a base of 40 in
        // stat 3 becomes 40 * 35 = 1400. The 0 for stat 1 is not used, as that stat gets a flat
        // 1000 on top of its base.
        const int64_t mul[10] = {20, 0, 15, 35, 12, 12, 14, 7, 7, 7};
        for (uint32_t s = 0; s < 10; s++) {
            const int64_t base = stat(hero, CHR::OFF_BASE, s);
            EXPECT_EQ(stat(copy, CHR::OFF_FINAL, s), s == 1 ? base + 1000 : base * mul[s]) << s;
        }
        EXPECT_EQ(stat(copy, CHR::OFF_FINAL, 12), stat(hero, CHR::OFF_BASE, 12) + 1);
        EXPECT_EQ(stat(copy, CHR::OFF_FINAL, 15), stat(hero, CHR::OFF_BASE, 15) + 10);
        EXPECT_EQ(skill(copy, 0), 563u);
        EXPECT_EQ(skill(copy, 1), 0u);
        EXPECT_EQ(special(copy, 6), 1055u);
    }
    {
        chr_stage_units2_clear();
        limit_break(115);
        // Definition 115 takes the level from here, so the value differs from both the 50 asked
        // for and the hero's 700.
        plat::wr_i64(sys_para, SP::OFF_STAGE_LEVEL, 1234);
        const uint8_t* copy = make(1351, 50, 0); // row 2
        EXPECT_EQ(plat::rd_i32(copy, CHR::OFF_KIND), 1158);
        EXPECT_EQ(plat::rd_i64(copy, CHR::OFF_LEVEL), 1234);
        const uint32_t skills[5] = {1, 51, 543, 533, 112};
        for (uint32_t e = 0; e < 5; e++) EXPECT_EQ(skill(copy, e), skills[e]);
        EXPECT_EQ(special(copy, 0), 1012u); // its template lists no passive skills of its own
        EXPECT_EQ(special(copy, 2), 982u);
        EXPECT_EQ(copy[CHR::OFF_MADE_FLAGGED], 3);
        // The factor works on the copy's own base, that of kind 1158, and not on the hero's as
        // with 113.
        EXPECT_EQ(stat(copy, CHR::OFF_FINAL, 3), stat(copy, CHR::OFF_BASE, 3) * 24);
        EXPECT_EQ(stat(copy, CHR::OFF_FINAL, 1), stat(copy, CHR::OFF_BASE, 1) + 600);
    }
}

TEST_F(StageEnemy, WhoMayJoinALimitBreakQuest) {
    uint8_t* unit = limit_break(111);
    go_win_purpose = 45;
    // The second value is the expected answer to "blocked": a cost limit of 998 is one short for
    // 111, and 999 is enough.
    const std::pair<int64_t, bool> cost_111[] = {{998, true}, {999, false}};
    for (auto [cost, blocked] : cost_111) {
        plat::wr_i64(unit, CHR::OFF_COST_LIMIT, cost);
        EXPECT_EQ(genkai_unit_blocked(unit), blocked) << cost;
    }
    plat::wr_i32(tizu_quest_block + TQB::OFF_QUESTS, QUEST::OFF_DEFINITION, 115);
    plat::wr_i64(unit, CHR::OFF_COST_LIMIT, 4998);
    EXPECT_TRUE(genkai_unit_blocked(unit));
    // The cost limit stays at 4998, so the marks alone must lift the block.
    for (uint32_t i = 0; i < 4; i++) unit[CHR::OFF_LIMIT_BREAK_MARKS + i] = 1;
    EXPECT_FALSE(genkai_unit_blocked(unit)); // all four flags open the last one
    EXPECT_FALSE(genkai_unit_done(unit));    // 115 has no flag of its own

    plat::wr_i32(tizu_quest_block + TQB::OFF_QUESTS, QUEST::OFF_DEFINITION, 112);
    EXPECT_TRUE(genkai_unit_done(unit));
    // The mark at index 1 belongs to 112: the other three stay set and the quest still counts as
    // not done.
    unit[CHR::OFF_LIMIT_BREAK_MARKS + 1] = 0;
    EXPECT_FALSE(genkai_unit_done(unit));
    plat::wr_i64(unit, CHR::OFF_COST_LIMIT, 1998);
    EXPECT_TRUE(genkai_unit_blocked(unit));
    // Only on the quest set-up.
    go_win_purpose = 54;
    // The same unit was blocked one step earlier; only the purpose has changed.
    EXPECT_FALSE(genkai_unit_blocked(unit));
    go_win_purpose = 0;
}

TEST_F(StageEnemy, TheDevelopersCheckOffersTheMissingFixedQuests) {
    TempGameFolder folder;
    // Definitions 1..107 may always be offered; 2 is on offer already.
    for (uint32_t d = 1; d <= 107; d++) plat::wr_u32(md.record(para::TBL_QUEST, d), QUESTP::OFF_OFFER_ANY, 1);
    // Offered beforehand, so that its id can show at the end that the check left an existing offer
    // alone.
    quest_offer_fixed(2);
    const int32_t held = quest_id_of_fixed(2);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1);
    quest_check_dump();
    EXPECT_FALSE(quest_has_fixed(1));
    sys_save[OFF_SYS_SAVE_QUEST_TEST_MODE] = 1;
    quest_check_dump();
    EXPECT_TRUE(quest_has_fixed(1));
    EXPECT_TRUE(quest_has_fixed(106));
    // 107 may be offered just like the rest, so its absence shows that the check stops at 106.
    EXPECT_FALSE(quest_has_fixed(107));
    EXPECT_EQ(quest_id_of_fixed(2), held);
    auto log = folder.read("LOG.TXT");
    const std::string text(log.begin(), log.end());
    EXPECT_NE(text.find("}},{{\t//\tQUEST_106 ERR\n"), std::string::npos);
    EXPECT_EQ(text.find("}},{{\t//\tQUEST_2 ERR\n"), std::string::npos);
    sys_save[OFF_SYS_SAVE_QUEST_TEST_MODE] = 0;
    plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 0);
}

} // namespace
