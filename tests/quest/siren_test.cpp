// Trials: when each becomes available, their goals, factors and rewards, the tests through which the battle side
// applies them, their progress and finish, and their message texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "quest/item_lists.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_texts.hpp"
#include "quest/siren.hpp"
#include "quest_world.hpp"
#include "ui/story_services.hpp"

namespace {

using namespace quest_test;

// Must equal siren_table_count(): SetUp writes this many list entries and the tests mark up to
// this many done flags.
constexpr int32_t kEntries = 36;

class Siren : public QuestWorld {
protected:
    void SetUp() override {
        QuestWorld::SetUp();
        // The trial list names a reward per entry: entry i gets rare item band 1 + i % 16, but entry 1 has none.
        std::vector<uint16_t> ids;
        // Entry 0 gets kRare + 1 and entry 2 gets kRare + 3; entry 16 wraps round to kRare + 1
        // again. The 0 of entry 1 drives the tests of a missing reward.
        for (int32_t i = 0; i < kEntries; i++) ids.push_back(i == 1 ? 0 : static_cast<uint16_t>(kRare + 1 + i % 16));
        uint8_t* list = md.list(17, "試練リスト", {});
        plat::wr_u16(list, LIST::OFF_COUNT, kEntries);
        for (int32_t i = 0; i < kEntries; i++) plat::wr_u16(list, LIST::OFF_IDS + 2 * i, ids[i]);
    }
    // Sets one flag byte for each of the entries 0 to n - 1, which makes entry n the next trial to
    // be created. It clears nothing, so after a call with a larger n the flags have to be zeroed
    // first.
    void done_first(int32_t n) {
        for (int32_t i = 0; i < n; i++) sys_para[SP::OFF_TRIALS_DONE + i] = 1;
    }
    // Reads the live record, so the id must still have one: after siren_finish() quest(id) is
    // null, and a value needed later must be fetched before.
    uint32_t field(int32_t id, uint32_t off) { return plat::rd_u32(quest(id), off); }
    // Makes the trial the current one, as the board does.
    void accept(int32_t id) {
        // quest_accept() takes no id and works on the selection, so the select has to come first.
        select(id);
        quest_accept();
    }
    // Counter n lies 4 * n bytes after OFF_QUEST_CURRENT. Use n from 1 up, since word 0 is the
    // current quest itself.
    void set_counter(int32_t n, uint32_t v) { plat::wr_u32(sys_para, SP::OFF_QUEST_CURRENT + 4 * n, v); }
    // The pair tells the tests where the player is: 0, 0 is home, 1, 0 a quest's battle and 1, 1 a
    // defence battle.
    void set_mission(uint32_t mission, uint32_t defence) {
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, mission);
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, defence);
    }
    std::string subst(int32_t token) { return mes_subst_text(token); }
};

TEST_F(Siren, OneTrialEveryFiveLevelsFromForty) {
    EXPECT_EQ(siren_table_count(), kEntries);
    // Entry n opens at level 40 + 5 * n, so 39 is one level short of entry 0 and 44 below is one
    // short of entry 1.
    set_level(39);
    EXPECT_EQ(quest_trial_create(0), 0);
    set_level(44);
    const int32_t first = quest_trial_create(0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(field(first, QUEST::OFF_TRIAL_KIND), 1u);
    EXPECT_EQ(field(first, QUEST::OFF_GOAL), 3u);
    EXPECT_EQ(field(first, QUEST::OFF_KIND), 19u);
    EXPECT_EQ(field(first, QUEST::OFF_AREA), 1330u);
    EXPECT_EQ(field(first, QUEST::OFF_CLIENT), 14u);
    EXPECT_EQ(field(first, QUEST::OFF_TIME_LIMIT), 5u);
    EXPECT_EQ(field(first, QUEST::OFF_REWARD), static_cast<uint32_t>(kRare + 1));
    EXPECT_EQ(field(first, QUEST::OFF_FACTOR), 1u);
    EXPECT_EQ(plat::rd_i64(quest(first), QUEST::OFF_LEVEL), 44);
    EXPECT_EQ(quest_rec_generated(quest(first)), true);
    // The done flag is set when the trial is created, not when it is finished: nothing has been
    // completed yet.
    EXPECT_EQ(sys_para[SP::OFF_TRIALS_DONE], 1);
    EXPECT_EQ(quest_trial_active_count(), 1);
    EXPECT_EQ(quest_trial_create(0), 0); // one at a time unless forced

    // Ends the running trial, so that the refusal on the next line can only come from the level.
    quest_complete(first);
    EXPECT_EQ(quest_trial_create(0), 0); // the second waits for level 45
    set_level(45);
    const int32_t second = quest_trial_create(0);
    EXPECT_EQ(field(second, QUEST::OFF_TRIAL_KIND), 3u);
    EXPECT_EQ(field(second, QUEST::OFF_GOAL), 5u);
    // Entry 1 names no reward in the list: a random one of the shop level's band.
    EXPECT_EQ(item_rank_band(static_cast<int32_t>(field(second, QUEST::OFF_REWARD))), shop_level());
    EXPECT_EQ(quest_trial_create(1), 0); // forcing does not hurry the next one
    // Level 50 opens entry 2 while entry 1 still runs, which separates the one-at-a-time rule from
    // the level rule tested just above.
    set_level(50);
    EXPECT_EQ(quest_trial_create(0), 0); // one at a time
    EXPECT_NE(quest_trial_create(1), 0); // unless forced
    EXPECT_EQ(quest_trial_active_count(), 2);
}

TEST_F(Siren, RestrictionTrialsTakeTheirGoalAndFactorFromTheTable) {
    // High enough for the whole table (the last entry opens at 40 + 5 * 35 = 215), so the done
    // flags alone choose the entry.
    set_level(1000);
    struct Case {
        int32_t entry, kind;
        uint32_t measure, ban_goal, factor;
    };
    // Entry 31 has measure 1 + 31 % 3 = 2 and a table factor of 2, which gives 2 + 1 = 3; entry 34
    // has the same factor 2 doubled to 4. A goal trial has no measure or ban goal and keeps factor
    // 1.
    const Case cases[] = {
        {27, 11, 1, 5, 2}, // 1 + 27 mod 3
        {31, 12, 2, 5, 3}, // kinds 12..15 add one to the factor
        {34, 16, 2, 5, 4}, // kinds 16 and 17 double it
        {26, 2, 0, 0, 1},  // a goal trial
    };
    for (const Case& c : cases) {
        // The cases are not in rising order: after entry 34 its flags would still cover entry 26,
        // and the last case would get a later entry.
        std::fill_n(sys_para + SP::OFF_TRIALS_DONE, kEntries, 0);
        done_first(c.entry);
        // Forced, because the trials of the earlier cases are still active.
        const int32_t id = quest_trial_create(1);
        EXPECT_EQ(field(id, QUEST::OFF_TRIAL_KIND), static_cast<uint32_t>(c.kind));
        EXPECT_EQ(field(id, QUEST::OFF_MEASURE), c.measure) << c.entry;
        // The bonus kind is the same number as the measure, so one table column checks both.
        EXPECT_EQ(field(id, QUEST::OFF_BONUS_KIND), c.measure) << c.entry;
        EXPECT_EQ(field(id, QUEST::OFF_BAN_GOAL), c.ban_goal) << c.entry;
        EXPECT_EQ(field(id, QUEST::OFF_FACTOR), c.factor) << c.entry;
    }
}

TEST_F(Siren, AfterEveryTrialAnyEntryRepeatsUnmarked) {
    set_level(1000);
    done_first(kEntries);
    // Four bytes more than the table has entries, so a flag written past its end shows up as a
    // change too.
    std::vector<uint8_t> done(sys_para + SP::OFF_TRIALS_DONE, sys_para + SP::OFF_TRIALS_DONE + kEntries + 4);
    // With all entries done the pick is random, so the bounds are checked over many draws instead
    // of one fixed result.
    for (int32_t n = 0; n < 30; n++) {
        const int32_t id = quest_trial_create(1);
        ASSERT_NE(id, 0);
        const uint32_t kind = field(id, QUEST::OFF_TRIAL_KIND);
        EXPECT_TRUE(kind >= 1 && kind <= 17);
        // Kinds from 9 up are the restrictions, which need a measure of 1 to 3; a goal trial's
        // measure is 0 and would fail these checks.
        if (kind >= 9) {
            EXPECT_GE(field(id, QUEST::OFF_MEASURE), 1u);
            EXPECT_LE(field(id, QUEST::OFF_MEASURE), 3u);
            EXPECT_GE(field(id, QUEST::OFF_FACTOR), 1u);
        }
        EXPECT_NE(field(id, QUEST::OFF_REWARD), 0u);
        quest_complete(id);
    }
    EXPECT_EQ(std::vector<uint8_t>(sys_para + SP::OFF_TRIALS_DONE, sys_para + SP::OFF_TRIALS_DONE + kEntries + 4),
              done);
    // With every medal handed in, the reward is one of the medal prizes or an item the player has seen.
    plat::wr_u32(sys_para, SP::OFF_MEDAL_COUNTER, 25);
    for (int32_t n = 0; n < 20; n++) {
        // These trials are not completed, so from the second round on only the forced call can
        // create one.
        const int32_t reward = static_cast<int32_t>(field(quest_trial_create(1), QUEST::OFF_REWARD));
        EXPECT_TRUE(reward == 2303 || reward == 1961 || reward == 1962 || reward == 0 || item_rank_band(reward) > 0)
            << reward;
    }
}

TEST_F(Siren, GoalsProgressAndFinish) {
    // With no trial current the goal is 9999, a value the progress does not reach, so
    // siren_is_done() stays false.
    EXPECT_EQ(siren_goal(), 9999);
    EXPECT_FALSE(siren_is_done());
    set_level(1000);
    done_first(26); // entry 26: kind 2, goal 20
    const int32_t id = quest_trial_create(0);
    // A goal above the table's 20, such as a save could hold; siren_goal() must lower it and write
    // the 20 back into the record.
    plat::wr_u32(quest(id), QUEST::OFF_GOAL, 25);
    accept(id);
    EXPECT_TRUE(quest_current_on());
    EXPECT_EQ(siren_goal(), 20); // capped, and the cap kept
    EXPECT_EQ(field(id, QUEST::OFF_GOAL), 20u);
    // Kind 2 counts the deployed units. 19 is one short of the goal and 20 meets it exactly, so
    // the comparison includes the goal.
    deploy_units(19);
    EXPECT_EQ(siren_progress(), 19);
    EXPECT_FALSE(siren_is_done());
    deploy_units(20);
    EXPECT_TRUE(siren_is_done());

    // Fetched now because siren_finish() removes the record that holds it.
    const int32_t reward = static_cast<int32_t>(field(id, QUEST::OFF_REWARD));
    siren_finish();
    EXPECT_EQ(bag_count_of(reward), 1);
    EXPECT_EQ(subst(kSubstItem), std::string(item_name(reward)));
    EXPECT_EQ(quest(id), nullptr);
    EXPECT_EQ(quest_current_id(), 0);
    EXPECT_EQ(stat(SP::OFF_STAT_TRIALS), 1);
    EXPECT_EQ(siren_goal(), 9999);

    // A restriction counts by its measure: 1 advances (counter 9), 2 counter 2, 3 enemies defeated (counter 8).
    done_first(30); // entry 30: kind 13, measure 1 + 30 mod 3 = 1
    // Unforced creation works here because the finish above left no trial active.
    const int32_t ban = quest_trial_create(0);
    accept(ban);
    EXPECT_EQ(siren_goal(), 5);
    // Counter 8 is filled as well, to show that measure 1 reads counter 9 only: the progress is 4,
    // not 50.
    set_counter(9, 4);
    set_counter(8, 50);
    EXPECT_EQ(siren_progress(), 4);
    plat::wr_u32(quest(ban), QUEST::OFF_MEASURE, 3);
    EXPECT_EQ(siren_progress(), 50);
    EXPECT_TRUE(siren_is_done());
}

TEST_F(Siren, RestrictionsHoldAtHomeOrInADefenceBattle) {
    using Test = bool (*)();
    // Here always means that the restriction also holds in a quest's battle; at home and in a
    // defence battle each one holds whatever this flag says.
    struct Case {
        int32_t kind;
        Test test;
        bool always;
    };
    const Case cases[] = {
        {9, siren_no_female, false},   {10, siren_no_male, true},   {11, siren_no_monster, false},
        {12, siren_no_magic, false},   {13, siren_no_heal, false},  {14, siren_move_half, true},
        {15, siren_range_half, false}, {16, siren_move_one, false}, {17, siren_range_one, false},
        {3, siren_no_advance, true},
    };
    // The record is built by hand, since only its kind field has to change from case to case. It
    // needs kind 19 and the generated flag, as a created trial has.
    uint8_t* r = quest_alloc();
    plat::wr_i32(r, QUEST::OFF_KIND, 19);
    r[QUEST::OFF_GENERATED] = 1;
    accept(plat::rd_i32(r, QUEST::OFF_ID));
    for (const Case& c : cases) {
        plat::wr_i32(r, QUEST::OFF_TRIAL_KIND, c.kind);
        // Checks the full grid of kinds against tests at home: only the test that belongs to the
        // current kind may answer true.
        for (const Case& other : cases) EXPECT_EQ(other.test(), other.kind == c.kind) << c.kind << " " << other.kind;
        set_mission(1, 0); // a quest's battle
        EXPECT_EQ(c.test(), c.always) << c.kind;
        set_mission(1, 1); // a defence battle
        EXPECT_TRUE(c.test()) << c.kind;
        // Back to home, which the grid check of the next round relies on.
        set_mission(0, 0);
    }
    plat::wr_i32(r, QUEST::OFF_TRIAL_KIND, 12);
    plat::wr_i32(r, QUEST::OFF_FACTOR, 3);
    // The bonus kind selects which one of the three functions returns the factor 3; the other two
    // return 0, and kind 0 selects none.
    for (int32_t bonus = 0; bonus <= 3; bonus++) {
        plat::wr_i32(r, QUEST::OFF_BONUS_KIND, bonus);
        EXPECT_EQ(siren_bonus_drop(), bonus == 1 ? 3 : 0);
        EXPECT_EQ(siren_bonus_gold(), bonus == 2 ? 3 : 0);
        EXPECT_EQ(siren_bonus_exp(), bonus == 3 ? 3 : 0);
    }
    // The loop left bonus kind 3 in the record, so the experience bonus was 3 at home and drops to
    // 0 in a quest's battle.
    set_mission(1, 0);
    EXPECT_EQ(siren_bonus_exp(), 0);
    set_mission(0, 0);

    // With no trial current every test is false.
    plat::wr_i32(sys_para, SP::OFF_QUEST_CURRENT, 0);
    // The record still holds kind 12 and bonus kind 3; only the missing current id turns the
    // answers off.
    for (const Case& c : cases) EXPECT_FALSE(c.test());
    EXPECT_EQ(siren_bonus_exp(), 0);
}

TEST_F(Siren, AfterLoadingATrialWithoutRewardGetsOne) {
    set_level(1000);
    // Creating the trial marks entry 0 done, so the reward is then looked up from entry 1 on.
    const int32_t id = quest_trial_create(0); // entry 0
    plat::wr_i32(quest(id), QUEST::OFF_REWARD, 0);
    accept(id);
    siren_assign_reward();
    EXPECT_EQ(field(id, QUEST::OFF_REWARD), 1962u); // the first entry not done is 1, which names no item
    plat::wr_i32(quest(id), QUEST::OFF_REWARD, 0);
    // With entry 1 done too, entry 2 is the first open one and gives kRare + 1 + 2 % 16 = kRare +
    // 3.
    sys_para[SP::OFF_TRIALS_DONE + 1] = 1;
    siren_assign_reward();
    EXPECT_EQ(field(id, QUEST::OFF_REWARD), static_cast<uint32_t>(kRare + 3));
    siren_assign_reward(); // a reward is kept
    EXPECT_EQ(field(id, QUEST::OFF_REWARD), static_cast<uint32_t>(kRare + 3));
    // Emptied again, because siren_assign_reward() leaves a reward that is already set alone.
    plat::wr_i32(quest(id), QUEST::OFF_REWARD, 0);
    done_first(kEntries);
    siren_assign_reward();
    EXPECT_EQ(field(id, QUEST::OFF_REWARD), 1962u);
}

TEST_F(Siren, TrialTexts) {
    set_level(1000);
    done_first(34); // entry 34: kind 16, measure and bonus 2
    const int32_t id = quest_trial_create(0);
    EXPECT_STREQ(siren_kind_name(id), "移動１");
    EXPECT_EQ(siren_help_id(id), 446);
    EXPECT_EQ(siren_help_first(id), 433);
    EXPECT_EQ(siren_help_first(999), 0);
    EXPECT_STREQ(quest_desc(id), "試練移動１");
    // Fills the substitution slots that subst() reads below, so it has to run before them.
    quest_reward_window_text(id);
    // The table's factor 2, doubled for kind 16, and written with a full-width digit.
    EXPECT_EQ(subst(kSubstFactor), "４");
    EXPECT_EQ(subst(kSubstNumber), "０");
    EXPECT_EQ(subst(kSubstBanNumber), "５");
    EXPECT_EQ(subst(kSubstBanName), "移動");
    EXPECT_EQ(subst(kSubstBonusName), "ゴールド");
    EXPECT_EQ(subst(kSubstItem), std::string(item_name(static_cast<int32_t>(field(id, QUEST::OFF_REWARD)))));
    EXPECT_EQ(subst(kSubstItemA), "ｘｘｘ");
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_TRIAL_MEASURE), 2u);
}

} // namespace
