// Counter-attacks, second counters and follow-up attacks: who may strike, the fresh real log each builds, and its
// playback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/rules/btl_counters.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "platform/bytes.hpp"
#include "play_world.hpp"
#include "random_script.hpp"

namespace {

// The fixture sets up a duel that is ready to strike: the party's unit at (4, 3), an automatic
// side-2 enemy next to it at (5, 3), and action 1 as the blow both can use.
class Counters : public PlayWorld {
protected:
    void SetUp() override {
        PlayWorld::SetUp();
        action(1).effect(1).area(5);
        // The tests append with list[count++], so each count has to start at 0 for the first unit
        // to land in slot 0.
        btl_counter_count = btl_follow_count = btl_counter2_count = 0;
        // The party's actor, and an enemy beside it that acts on its own.
        actor = BattleUnit(8).cell(4, 3).stat(0, 500).stat(18, 100).make();
        enemy = BattleUnit(30).side(2).cell(5, 3).stat(2, 200).automatic().make();
        // btl_counters_exec takes no argument. It strikes the unit named here, which then shows up
        // in btl_exec_unit.
        btl_actor = unit_id(actor);
    }
    // A pair that never exchanged a blow has no entry. It reads as 0, so callers can compare
    // counts without a null check.
    static int32_t results(const uint8_t* a, const uint8_t* t) {
        const BTL_LOG_ENTRY* e = btl_log_find_entry(&btl_log_real, unit_id(a), unit_id(t));
        return e ? e->result_count : 0;
    }
    uint8_t* actor = nullptr;
    uint8_t* enemy = nullptr;
};

// The enemy on the counter list strikes the actor with the plain attack into a fresh log of counters, which the
// playback shows with the responders' start effect.
TEST_F(Counters, CountersStrikeBackInAFreshLog) {
    btl_log_begin_real();
    btl_log_add_target(unit_id(enemy)); // the action before
    // This cost and the flag below are leftovers planted on the responder. Both must read 0 after
    // the strike is built, or the counter would carry the state of an earlier action.
    plat::wr_i64(enemy, CHR::OFF_COST_MP, 5);
    enemy[CHR::OFF_ACT_FLAGS + 2] = 1;
    btl_counter_list[btl_counter_count++] = unit_id(enemy);
    RandomScript script;
    // Resolution: the two passive searches. Commit: hit, guard, block, critical, spell critical, the amount, the
    // extra effect; from the table: evasion, landing.
    script.rnd({7, 7, 10, 99, 99, 99, 99, 3, 99}).table({50, 50});
    btl_counters_exec();
    EXPECT_EQ(btl_play_state, kPlayStart);
    EXPECT_EQ(btl_log_real.sub_mode, BTL_SUB_COUNTERS);
    EXPECT_EQ(btl_exec_sub, BTL_SUB_COUNTERS);
    EXPECT_EQ(btl_exec_unit, unit_id(actor));
    EXPECT_EQ(btl_log_used_flag, 1);
    EXPECT_EQ(btl_log_real.target_count, 1) << "the log before is gone";
    ASSERT_EQ(btl_log_real.entry_count, 1);
    EXPECT_EQ(btl_log_real.entries[0].skill, 1);
    EXPECT_EQ(results(enemy, actor), 1);
    EXPECT_EQ(plat::rd_i32(enemy, CHR::OFF_SKILL_OVERRIDE), 1);
    EXPECT_EQ(plat::rd_i64(enemy, CHR::OFF_COST_MP), 0);
    EXPECT_EQ(enemy[CHR::OFF_ACT_FLAGS + 2], 0);

    // play() returns the states in the order they were passed, so a skipped or repeated state
    // fails the comparison as well as a wrong one.
    const std::vector<int32_t> path = play();
    EXPECT_EQ(path, (std::vector<int32_t>{kPlayStart, kPlayStartWait, kPlayPay, kPlayCommit, kPlayCommitWait,
                                          kPlayDefeats, kPlayLevelUp, kPlayEnd}));
    const std::vector<std::string> calls = shown({{actor, "A"}, {enemy, "E"}});
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "btl_eff_start 28 E");
    EXPECT_EQ(calls[1], "se_play 62");
    // The fixture gives the actor 500 HP. Any lower value proves that the strike did damage,
    // without tying the test to the damage formula.
    EXPECT_LT(plat::rd_i64(actor, CHR::OFF_HP), 500) << "struck back";
    EXPECT_EQ(btl_counter2_count, 0) << "a counter-attack gives no second counter";
    // All nine rnd values and both table values must be used up. A rule that stops taking its draw
    // leaves one over and fails here.
    EXPECT_EQ(script.rnd_left() + script.table_left(), 0u);
}

// Each case spoils one condition of a pairing that could otherwise strike. A refusal must leave no
// trace: an empty log, no playback and no skill override on the responder.
TEST_F(Counters, WhoMayStrike) {
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer. The responder is the listed unit, the opponent the one in btl_actor.
        void (*setup)(uint8_t* responder, uint8_t* opponent);
    } cases[] = {
        {"a fallen responder", [](uint8_t* r, uint8_t*) { plat::wr_i64(r, CHR::OFF_HP, 0); }},
        {"an asleep one", [](uint8_t* r, uint8_t*) { btl_status_add(r, kStatusSleep, 3, 1, 0); }},
        {"a confused one", [](uint8_t* r, uint8_t*) { btl_status_add(r, kStatusConfused, 3, 1, 0); }},
        {"against a fallen opponent", [](uint8_t*, uint8_t* o) { plat::wr_i64(o, CHR::OFF_HP, 0); }},
        {"two automatic units", [](uint8_t*, uint8_t* o) { plat::wr_u32(o, CHR::OFF_STAGE_UNIT, 1); }},
        {"two of the player's", [](uint8_t* r, uint8_t*) { plat::wr_u32(r, CHR::OFF_STAGE_UNIT, 0); }},
    };
    for (const Case& c : cases) {
        clear();
        uint8_t* a = BattleUnit(8).cell(4, 3).make();
        uint8_t* e = BattleUnit(30).side(2).cell(5, 3).automatic().make();
        // The enemy responds and the party's unit opposes. The last two cases change only
        // OFF_STAGE_UNIT on one of them, and the enemy stays on side 2, so the refusal follows
        // that mark and not the side.
        c.setup(e, a);
        btl_actor = unit_id(a);
        // Slot 0 and the count are written outright instead of appended, so each round has exactly
        // one responder whatever the round before left.
        btl_counter_list[0] = unit_id(e);
        btl_counter_count = 1;
        btl_counters_exec();
        EXPECT_EQ(btl_log_real.entry_count, 0) << c.what;
        EXPECT_EQ(btl_play_state, kPlayNone) << c.what;
        EXPECT_EQ(plat::rd_i32(e, CHR::OFF_SKILL_OVERRIDE), 0) << c.what;
    }
    // Nor against itself.
    btl_log_begin_counters();
    // This calls the queueing step directly, without btl_counters_exec around it, which is why the
    // log is opened by hand first.
    btl_counter_queue(unit_id(enemy), unit_id(enemy));
    EXPECT_EQ(btl_log_real.entry_count, 0);
}

TEST_F(Counters, AUnitListedTwiceStrikesTwice) {
    btl_counter_list[btl_counter_count++] = unit_id(enemy);
    btl_counter_list[btl_counter_count++] = unit_id(enemy);
    btl_counters_exec();
    // Duplicates in the list are kept. The log has one entry per pair of striker and target, so
    // the second strike adds a result to the first one's entry.
    EXPECT_EQ(btl_log_real.entry_count, 1);
    EXPECT_EQ(results(enemy, actor), 2) << "both strikes in the pair's entry";
}

// Second counters strike the unit given, the playback's second-counter list in order.
TEST_F(Counters, SecondCounters) {
    // This unit is made after the enemy but listed before it, so the order checks below tell list
    // order from the order of creation.
    uint8_t* other = BattleUnit(31).side(2).cell(4, 4).automatic().make();
    btl_counter2_list[btl_counter2_count++] = unit_id(other);
    btl_counter2_list[btl_counter2_count++] = unit_id(enemy);
    btl_second_counters_exec(unit_id(actor));
    EXPECT_EQ(btl_play_state, kPlayStart);
    EXPECT_EQ(btl_log_real.sub_mode, BTL_SUB_SECOND_COUNTERS);
    EXPECT_EQ(btl_exec_unit, unit_id(actor));
    EXPECT_EQ(btl_log_real.actors[0], unit_id(other));
    EXPECT_EQ(btl_log_real.actors[1], unit_id(enemy));
    play();
    const std::vector<std::string> calls = shown({{other, "O"}, {enemy, "E"}});
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"btl_eff_start 9 O", "btl_eff_start 9 E", "se_play 62"}));
    // Nobody queued: nothing to play.
    btl_counter2_count = 0;
    // With an empty list the second counters start no playback at all, unlike the follow-ups,
    // whose playback runs even with nobody listed.
    btl_second_counters_exec(unit_id(actor));
    EXPECT_EQ(btl_play_state, kPlayNone);
}

// Follow-ups: the listed party members attack the follow-up target; an empty list still passes through the
// playback and reports its end after the level-ups.
TEST_F(Counters, FollowUps) {
    // Both friends stand next to the enemy at (5, 3), one at (5, 2) and one at (6, 3).
    uint8_t* friend1 = BattleUnit(9).cell(5, 2).stat(18, 100).make();
    uint8_t* friend2 = BattleUnit(10).cell(6, 3).stat(18, 100).make();
    btl_follow_list[btl_follow_count++] = unit_id(friend1);
    btl_follow_list[btl_follow_count++] = unit_id(friend2);
    btl_follow_target = unit_id(enemy);
    btl_followups_exec();
    EXPECT_EQ(btl_log_real.sub_mode, BTL_SUB_FOLLOWUPS);
    // btl_exec_unit names the unit being struck, which is the enemy here and the actor in the two
    // kinds of counter.
    EXPECT_EQ(btl_exec_unit, unit_id(enemy));
    EXPECT_EQ(results(friend1, enemy), 1);
    EXPECT_EQ(results(friend2, enemy), 1);
    play();
    const std::vector<std::string> calls = shown({{friend1, "F"}, {friend2, "G"}});
    // The assertion has to stop the test on a short list, because begin() + 3 would otherwise run
    // past the end.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"btl_eff_start 29 F", "btl_eff_start 29 G", "se_play 62"}));

    btl_follow_count = 0;
    btl_followups_exec();
    EXPECT_EQ(btl_play_state, kPlayStart) << "kept: the playback runs through";
    // With no strike in the log, the two wait states and kPlayDefeats drop out of the path, while
    // paying, commit and level-ups remain.
    EXPECT_EQ(play(), (std::vector<int32_t>{kPlayStart, kPlayPay, kPlayCommit, kPlayLevelUp, kPlayEnd}));
}

} // namespace
