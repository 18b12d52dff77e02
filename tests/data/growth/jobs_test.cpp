// Jobs: entries and levels, points and the daily cap, training, changing jobs and the rules that open them, the
// job's stat base, and the skills and reports of job levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/level_reports.hpp"
#include "data/growth/skill_learning.hpp"
#include "data/growth/unit_state.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/units/chr_records.hpp"
#include "growth_world.hpp"
#include "mainscene/main_services.hpp"

namespace {

using namespace growth_test;

// The number also serves as a job: choosing the unit's own kind in job_change means leaving the
// current job.
constexpr int32_t kFighter = 1;

// Fixture for the job tests. A job is itself a kind with its own stat curves, so SetUp creates 512
// and 515 beside the fighter, and group() ties skills to a job or to its skill set. fighter()
// writes entries straight into the unit, which lets a test start at any job level without
// training.
class Jobs : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // job_change reads its target from this global, so a choice left by an earlier test has to
        // be cleared.
        job_sel = 0;
        // The curves differ on purpose: 512 leads in HP with 100 against 60, and 515 leads in
        // attack with 100 against 80, so the stat test can tell which job a value came from.
        md.kind_of(kFighter, "せんし").cls(10).curve({40, 0, 20}).base({30, 5, 10});
        md.kind_of(512, "せんし").curve({100, 0, 80});
        md.kind_of(515, "ぶとうか").curve({60, 0, 100});
        // The warrior's group teaches 48 at job level 3, 49 at 8 and the special form of 84 at 10; its skill set
        // 535 teaches 85 at 8.
        group(0, 512, {{48, 3}, {49, 8}, {84, 10}});
        group(1, 535, {{85, 8}});
        for (int32_t id : {48, 49, 84, 85}) md.skill(id);
        md.skill(48, "メラ");
        md.skill(49, "ヒャド");
        md.skill(84, "ホイミ");
        md.skill(85, "ベホイミ");
        ASSERT_TRUE(md.bind());
    }
    // Writes a group with a single member. Skills and levels are two parallel arrays sharing the
    // index e, which moves on only after both halves of a pair are stored, and its last value
    // becomes the skill count.
    void group(uint32_t index, int32_t member, std::initializer_list<std::pair<uint16_t, uint8_t>> skills) {
        uint8_t* g = md.record(para::TBL_KIND_GROUP, index);
        plat::wr_u32(g, KGROUP::OFF_MEMBER_COUNT, 1);
        plat::wr_u32(g, KGROUP::OFF_MEMBERS, static_cast<uint32_t>(member));
        uint32_t e = 0;
        for (auto [skill, level] : skills) {
            plat::wr_u16(g, KGROUP::OFF_SKILLS + 2 * e, skill);
            g[KGROUP::OFF_LEVELS_EXACT + e++] = level;
        }
        plat::wr_u32(g, KGROUP::OFF_SKILL_COUNT, e);
    }
    // A fighter holding job entries (job, level, points); the first is the current job.
    uint8_t* fighter(std::initializer_list<std::array<int32_t, 3>> entries, int64_t level = 10) {
        uint8_t* u = UnitSpec(kFighter).level(level).make();
        for (const auto& e : entries) {
            // The entry has to exist before its level and points can be written. Both are single
            // bytes, so points above 255 cannot be stored.
            job_entry_add(u, e[0]);
            uint8_t* entry = job_entry_find(u, e[0]);
            entry[JOB_ENTRY::OFF_LEVEL] = static_cast<uint8_t>(e[1]);
            entry[JOB_ENTRY::OFF_POINTS] = static_cast<uint8_t>(e[2]);
        }
        // An empty list has no first element to read, so the unit then keeps no current job.
        if (entries.size()) plat::wr_i32(u, CHR::OFF_JOB, (*entries.begin())[0]);
        return u;
    }
};

// Points are listed for the job levels 0 to 7, from which a job can still rise. Level 8, a
// negative level and a number that is no job all give 999. The name of 511 is found although SetUp
// makes no such kind, and the skill set number 535 has no job name.
TEST_F(Jobs, TheTablesOfPointsAndNames) {
    EXPECT_EQ(job_points_needed(512, 0), 3);
    EXPECT_EQ(job_points_needed(512, 7), 35);
    EXPECT_EQ(job_points_needed(519, 4), 45);
    EXPECT_EQ(job_points_needed(511, 7), 70);
    EXPECT_EQ(job_points_needed(512, 8), 999);
    EXPECT_EQ(job_points_needed(512, -1), 999);
    EXPECT_EQ(job_points_needed(520, 0), 999);
    EXPECT_EQ(job_skillset_index(512), 1);
    EXPECT_EQ(job_skillset_id(511), 549);
    EXPECT_EQ(job_skillset_id(520), 0);
    EXPECT_STREQ(job_name(512), "せんし");
    EXPECT_STREQ(job_name(511), "ゆうしゃ");
    EXPECT_STREQ(job_name(535), "");
}

// The step from 7 to 8 costs 35 points, so 34 leaves one missing and job_level_up answers 0. The
// report then raises the level, uses up the points and teaches what belongs to level 8, from the
// job's own group as well as from its skill set.
TEST_F(Jobs, AJobLevelsFromSevenToEightAndIsMastered) {
    uint8_t* u = fighter({{512, 7, 34}});
    EXPECT_FALSE(job_can_level_up_cur(u));
    EXPECT_EQ(job_points_missing(u), 1);
    EXPECT_EQ(job_level_up(u, 512), 0);
    job_entry_find(u, 512)[JOB_ENTRY::OFF_POINTS] = 35;
    EXPECT_TRUE(job_can_level_up(u, 512));

    job_level_up_report(id_of(u));
    EXPECT_EQ(job_level(u, 512), 8);
    EXPECT_EQ(job_points(u, 512), 0);
    EXPECT_TRUE(job_is_mastered(u, 512));
    EXPECT_EQ(job_count_mastered(u), 1);
    EXPECT_EQ(job_points_missing(u), 0);
    EXPECT_FALSE(job_can_level_up_cur(u));
    constexpr uint16_t kNew = CHR::SKF_USABLE | CHR::SKF_LEARNED | CHR::SKF_NEW;
    EXPECT_EQ(flags(u, 49), kNew);
    EXPECT_EQ(flags(u, 85), kNew);
    // The special form has a flag of its own: the plain learned flag stays off, so mastering the
    // job does not teach the ordinary skill 84. Its entry at level 10 is granted on reaching level
    // 8.
    EXPECT_EQ(flags(u, 84), CHR::SKF_USABLE | CHR::SKF_SPECIAL_LEARNED | CHR::SKF_NEW);
    EXPECT_EQ(flags(u, 48), 0); // a lower level's skill is not this report's
    EXPECT_EQ(balloon_lines(), (std::vector<std::string>{"せんしの職業を極めた！！", "ヒャド、ベホイミを　覚えた",
                                                         "★ホイミの必殺技を覚えた！！"}));
}

TEST_F(Jobs, JobLevelReportsBySetting) {
    uint8_t* u = fighter({{512, 2, 12}});
    job_level_up_report(id_of(u));
    EXPECT_EQ(balloon_lines(), (std::vector<std::string>{"せんしの職業レベルが３になった！！", "メラを　覚えた"}));

    // Sound only, and silent below level 8: the skills come all the same.
    for (uint8_t setting : {1, 2}) {
        // Lines of the report before would stay in the balloon, so it is closed before each new
        // case.
        serifu_close();
        sys_save[OFF_SYS_SAVE_OPT_JOB_INFO] = setting;
        uint8_t* v = fighter({{512, 2, 12}});
        job_level_up_report(id_of(v));
        EXPECT_EQ(job_level(v, 512), 3);
        EXPECT_EQ(flags(v, 48) & CHR::SKF_LEARNED, CHR::SKF_LEARNED);
        EXPECT_TRUE(balloon_lines().empty()) << int(setting);
    }
    // Silent still reports a mastered job.
    serifu_close();
    // The setting is still 2 from the last pass of the loop, which is the case wanted here: even
    // then the mastered job gets its line.
    uint8_t* w = fighter({{512, 7, 40}});
    job_level_up_report(id_of(w));
    EXPECT_EQ(balloon_lines().front(), "せんしの職業を極めた！！");
    // Without points enough nothing rises and nothing is said.
    serifu_close();
    uint8_t* x = fighter({{512, 2, 0}});
    job_level_up_report(id_of(x));
    EXPECT_EQ(job_level(x, 512), 2);
    EXPECT_TRUE(balloon_lines().empty());
}

// The unit counts the points gained in the day apart from the points in its job entry, and both
// must stop together. The cap is 100 on difficulty 3 and 10 on difficulty 6.
TEST_F(Jobs, PointsStopAtTheDailyCap) {
    for (auto [difficulty, cap] : {std::pair{3u, 100}, {6u, 10}}) {
        world_clear();
        set_difficulty(difficulty);
        uint8_t* u = fighter({{513, 0, 0}});
        // 101 gains are one more than the larger cap, so at least one has to be refused on either
        // difficulty.
        for (int i = 0; i < 101; i++) job_point_gain(u);
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_JOB_POINTS), static_cast<uint32_t>(cap));
        EXPECT_EQ(job_points(u, 513), cap);
    }
    // Nothing for a mastered job or without one; an entry's points stop at 255.
    world_clear();
    uint8_t* master = fighter({{512, 8, 0}});
    job_point_gain(master);
    EXPECT_EQ(job_points(master, 512), 0);
    // The entry's points are one byte, so a gain at 255 has to be dropped or the value would wrap
    // round to 0.
    uint8_t* full = fighter({{512, 5, 255}});
    job_point_gain(full);
    EXPECT_EQ(job_points(full, 512), 255);
    uint8_t* none = fighter({});
    job_point_gain(none);
    EXPECT_EQ(plat::rd_u32(none, CHR::OFF_JOB_POINTS), 0u);
}

TEST_F(Jobs, ChangingStartsTrainingPaidOnePointPerTurn) {
    uint8_t* u = fighter({});
    // Offset 16 is the third stat. Its curve is 20 for the fighter and 80 for job 512, so the
    // change of job must move it.
    int64_t attack_before = i64(u, CHR::OFF_FINAL + 16);
    job_sel = 512;
    job_change(u);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_JOB), 512);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_JOB_COUNT), 1u);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_JOB_NEEDED), 3u); // the points for level 1, paid one per turn
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_TRAINING);
    EXPECT_NE(i64(u, CHR::OFF_FINAL + 16), attack_before); // now from the job's curve
    EXPECT_EQ(i64(u, CHR::OFF_HP), i64(u, CHR::OFF_FINAL));
    // The turn hook pays the points one per turn until none are left; then the level can be taken.
    for (int turn = 0; turn < 3; turn++) {
        EXPECT_FALSE(job_can_level_up_cur(u));
        job_point_gain(u);
        // The test lowers the debt itself, in the place of the turn hook. After three turns the
        // debt is 0 and the entry holds the 3 points that level 1 costs, and only then can the
        // level be taken.
        plat::wr_u32(u, CHR::OFF_JOB_NEEDED, plat::rd_u32(u, CHR::OFF_JOB_NEEDED) - 1);
    }
    EXPECT_TRUE(job_can_level_up_cur(u));

    // Changing back to its own kind only leaves the job; changing again keeps the entry and its level.
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
    job_level_up(u, 512);
    job_sel = kFighter;
    // Leaving the job sets the current job to 0 but keeps the entry, so coming back finds level 1
    // again, adds no second entry and starts no training.
    job_change(u);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_JOB), 0);
    EXPECT_EQ(job_level(u, 512), 1);
    job_sel = 512;
    job_change(u);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_READY); // level 1 already: no training
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_JOB_COUNT), 1u);
}

// Four units with the same job entry differ only in what they are doing, so the points they end
// with show which of them train. The one that still owes points gains nothing here although it is
// exploring.
TEST_F(Jobs, TrainingUnitsGainAPointEachStep) {
    uint8_t* dispatched = fighter({{512, 1, 0}});
    plat::wr_u32(dispatched, CHR::OFF_STATE, CHR::STATE_DISPATCHED);
    uint8_t* in_room = fighter({{512, 1, 0}});
    plat::wr_u32(in_room, CHR::OFF_ROOM_TYPE, 25);
    // Without this counter the room would give a single point.
    plat::wr_u16(in_room, CHR::OFF_ATTR_COUNTERS + 2 * 31, 1); // the second point
    uint8_t* idle = fighter({{512, 1, 0}});
    uint8_t* owing = fighter({{512, 1, 0}});
    plat::wr_u32(owing, CHR::OFF_STATE, CHR::STATE_EXPLORING);
    plat::wr_u32(owing, CHR::OFF_JOB_NEEDED, 2);
    chr_training_step_all();
    EXPECT_EQ(job_points(dispatched, 512), 1);
    EXPECT_EQ(job_points(in_room, 512), 2);
    EXPECT_EQ(job_points(idle, 512), 0);
    EXPECT_EQ(job_points(owing, 512), 0);
    // With the defence flag set the whole step is skipped, so the dispatched unit keeps its 1
    // point.
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 1);
    chr_training_step_all();
    EXPECT_EQ(job_points(dispatched, 512), 1);
}

// Job 521 needs both 512 and 515 at level 8, and one at level 7 keeps it shut. Job 511 needs all
// three of 521, 522 and 526. Job 519 opens by either of two roads: kind 22 from level 20, or 514
// and 513 mastered. An entry already held opens its job even at level 0.
TEST_F(Jobs, WhichJobsOpen) {
    struct Case {
        std::vector<std::array<int32_t, 3>> entries;
        int32_t kind;
        int64_t level;
        int32_t job;
        bool open;
    } cases[] = {
        {{}, kFighter, 10, kFighter, true}, // its own kind
        {{}, kFighter, 10, 512, true},
        {{}, kFighter, 10, 518, true},
        {{}, kFighter, 10, 520, false},
        {{}, kFighter, 10, 530, false},
        {{}, kFighter, 10, 521, false},
        {{{512, 8, 0}, {515, 8, 0}}, kFighter, 10, 521, true},
        {{{512, 8, 0}, {515, 7, 0}}, kFighter, 10, 521, false},
        {{{521, 0, 0}}, kFighter, 10, 521, true}, // an entry it has
        {{{521, 8, 0}, {522, 8, 0}, {526, 8, 0}}, kFighter, 10, 511, true},
        {{{521, 8, 0}, {522, 8, 0}}, kFighter, 10, 511, false},
        {{}, 22, 20, 519, true},
        {{}, 22, 19, 519, false},
        {{{514, 8, 0}, {513, 8, 0}}, kFighter, 10, 519, true},
        {{{516, 8, 0}, {517, 8, 0}}, kFighter, 10, 526, true},
        {{}, 600, 10, 512, false}, // monsters take no jobs
    };
    for (const Case& c : cases) {
        world_clear();
        uint8_t* u = UnitSpec(c.kind).level(c.level).make();
        for (const auto& e : c.entries) {
            // The entries are added without setting a current job, since the levels in the entries
            // are what opens the other jobs.
            job_entry_add(u, e[0]);
            job_entry_find(u, e[0])[JOB_ENTRY::OFF_LEVEL] = static_cast<uint8_t>(e[1]);
        }
        EXPECT_EQ(job_can_change_to(u, c.job), c.open) << c.kind << " to " << c.job;
    }
    // Nobody changes while it owes points, stands on the map or is busy; an egg changes to nothing but itself.
    world_clear();
    uint8_t* u = fighter({});
    // A unit counts as deployed when it is among the first entries that the count covers. Setting
    // the count back to 0 is therefore enough to take it off the map, though its id stays in the
    // list.
    plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST, id_of(u));
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 1);
    EXPECT_FALSE(job_can_change_to(u, kFighter));
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 0);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_TRAINING);
    EXPECT_FALSE(job_can_change_to(u, 512));
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
    plat::wr_u32(u, CHR::OFF_EGG_MARK, 1);
    EXPECT_FALSE(job_can_change_to(u, 512));
    EXPECT_TRUE(job_can_change_to(u, kFighter));
}

// A natural job needs no entry, just unit level 50, so 49 is tested as the last level without it.
// The byte in the kind's record is the job number less 504: 9 stands for 513 and 17 for 521, while
// 16 gives no job.
TEST_F(Jobs, ANaturalJobIsMasteredAtLevelFifty) {
    md.kind(kFighter)[KIND::OFF_NATURAL_JOB] = 9; // job 513
    uint8_t* u = fighter({}, 49);
    EXPECT_FALSE(job_is_master_of(u, 513));
    plat::wr_i64(u, CHR::OFF_LEVEL, 50);
    EXPECT_TRUE(job_is_master_of(u, 513));
    EXPECT_FALSE(job_is_master_of(u, 512));
    md.kind(kFighter)[KIND::OFF_NATURAL_JOB] = 17; // job 521
    EXPECT_TRUE(job_is_master_of(u, 521));
    md.kind(kFighter)[KIND::OFF_NATURAL_JOB] = 16; // none
    EXPECT_FALSE(job_is_master_of(u, 520));
}

TEST_F(Jobs, TheJobsStatBaseAndNoneOnTheHardDifficulties) {
    uint8_t* none = fighter({});
    EXPECT_EQ(job_stat_bonus(none, 150, 0), stat_scale(40, 150) / 2); // half its own curve
    uint8_t* u = fighter({{512, 8, 0}, {515, 4, 0}});
    EXPECT_EQ(job_stat_bonus(u, 150, 0), stat_scale(100, 150) / 2);
    // The current job at level 8 counts with its full curve of 80, and 515 at level 4 with 4 / 8
    // of its 100. The larger of the two is taken, not their sum, and then halved.
    EXPECT_EQ(job_stat_bonus(u, 150, 2), std::max(stat_scale(80, 150), stat_scale(100, 150) * 4 / 8) / 2);
    EXPECT_EQ(job_level_sum(u), 12);
    EXPECT_EQ(job_level_sum_std(u), 12);
    for (uint32_t d : {4u, 6u}) {
        set_difficulty(d);
        EXPECT_EQ(job_stat_bonus(u, 150, 0), 0);
    }
}

// Unlike the level-up report, which teaches what belongs to the level just reached, this goes
// through all levels up to the present one. So 48 from level 3 comes back to a job of level 8,
// while a job of level 3 gets 48 and nothing above it.
TEST_F(Jobs, ReachedJobLevelsTeachTheirSkillsAgain) {
    uint8_t* u = fighter({{512, 8, 0}});
    job_skills_relearn(id_of(u));
    constexpr uint16_t kNew = CHR::SKF_USABLE | CHR::SKF_LEARNED | CHR::SKF_NEW;
    EXPECT_EQ(flags(u, 48), kNew);
    EXPECT_EQ(flags(u, 49), kNew);
    EXPECT_EQ(flags(u, 85), kNew);
    EXPECT_EQ(flags(u, 84), CHR::SKF_USABLE | CHR::SKF_SPECIAL_LEARNED | CHR::SKF_NEW);
    uint8_t* low = fighter({{512, 3, 0}});
    job_skills_relearn(id_of(low));
    EXPECT_EQ(flags(low, 48), kNew);
    EXPECT_EQ(flags(low, 49), 0);
    EXPECT_EQ(flags(low, 84), 0);
}

} // namespace
