// The commit of an action log and the after-step: which draw each roll takes, what reaches the working and then the
// current HP and MP, the reactions, the numbers queued, the drops asked for, and what a simulation records instead.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_execute.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_num_queue.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"

namespace {

int64_t i64(const uint8_t* u, uint32_t off) {
    return plat::rd_i64(u, off);
}
uint32_t reaction(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_REACTION);
}

// Gives the tests a log with results written by hand, so that the commit can be checked apart from
// the resolution. A test sets chances and amounts on the result, scripts the draws, commits, and
// then reads the working values.
class Commit : public RulesWorld {
protected:
    // A result of the pair in the current log, as a resolution would leave it: a sure physical blow for 10 HP.
    BTL_RESULT& result(const uint8_t* actor, const uint8_t* target, int32_t skill = 1) {
        return blow(actor, target, skill);
    }
    // A party actor and an enemy hit by physical blows (effect class 1), both with 100 HP and 10 MP.
    void SetUp() override {
        // The cases of some tests call this again after clearing the world: the clear takes the
        // units with it, so both pointers and the log have to be set up anew.
        RulesWorld::SetUp();
        actor = BattleUnit(8).cell(3, 3).make();
        target = BattleUnit(30).side(2).cell(5, 3).make();
        // Effect class 1 on the target brings the guard, block and evasion rolls into play. Tests
        // that want a shorter script leave it at 0.
        target[CHR::OFF_EFFECT_CLASS] = 1;
        // The real log has to be open before result() adds to it.
        btl_log_begin_real();
    }
    uint8_t* actor = nullptr;
    uint8_t* target = nullptr;
};

using Action = RulesWorld;

// The plain attack from the acting unit's execution through the commit to the after-step, then the same action as
// an AI trial run.
TEST_F(Action, APlainAttackFromExecutionToAfterStep) {
    action(1).effect(1).area(5); // a blow at the aimed cell
    // The attack of 200 and, on the target, 500 HP and a defence of 40 are the inputs of the
    // amounts checked below.
    uint8_t* a = BattleUnit(8).cell(4, 3).stat(2, 200).skill(1).make();
    uint8_t* b = BattleUnit(30).side(2).cell(5, 3).stat(0, 500).stat(3, 40).make();
    // The execution takes its unit and its aim from these globals, so both have to be set before
    // btl_exec_actor().
    btl_actor = unit_id(a);
    btl_act_aim = btl_cell(5, 3);
    {
        // Resolution: the starts of the two passive searches. Commit: hit, guard, block, critical, spell critical,
        // the amount, the extra effect; from the table: evasion, landing.
        RandomScript script;
        // The hit draw of 10 lies below the chance of 90; the 99s fail the guard, the block and
        // both criticals, and the 3 picks the amount.
        script.rnd({7, 7, 10, 99, 99, 99, 99, 3, 99}).table({50, 50});
        btl_exec_actor();
        // State 10 stands for an action with something to play; an action that reaches nobody
        // leaves -1, as the next test shows.
        ASSERT_EQ(btl_play_state, 10);
        EXPECT_EQ(btl_log_used_flag, 1);
        ASSERT_EQ(btl_log_real.entry_count, 1);
        const BTL_RESULT& r = btl_log_real.entries[0].results[0];
        // base 200 / 2 - 40 / 4 = 90: least 90 - 90 / 16, greatest 90, critical the larger of attack and 2 x 90.
        EXPECT_EQ(r.hp_dmg_min, 85);
        EXPECT_EQ(r.hp_dmg_max, 90);
        EXPECT_EQ(r.hp_dmg_crit, 200);
        EXPECT_EQ(r.hit_chance, 90);
        btl_log_commit();
        EXPECT_EQ(i64(b, CHR::OFF_HP), 500) << "the commit changes only the working HP";
        // This step turns the working HP into the current HP, so the damage can be read from the
        // current HP only from here on.
        btl_log_after();
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u);
    }
    const int64_t dealt = 500 - i64(b, CHR::OFF_HP);
    EXPECT_GE(dealt, 85);
    EXPECT_LT(dealt, 90);
    // The draw is taken modulo the width of the range, 90 - 85 = 5: 85 + 3 = 88. The upper end
    // itself cannot come out.
    EXPECT_EQ(dealt, 85 + 3 % 5);
    EXPECT_EQ(reaction(b), kReactDamaged);
    ASSERT_EQ(btl_num_count, 1);
    EXPECT_EQ(btl_num_queue[0].unit, unit_id(b));
    EXPECT_EQ(btl_num_queue[0].kind, BTL_NUM_HP_DAMAGE);
    EXPECT_EQ(btl_num_queue[0].amount, dealt);
    EXPECT_EQ(i64(a, CHR::OFF_BEST_DAMAGE), dealt);
    EXPECT_EQ(i64(b, CHR::OFF_LAST_AMOUNTS), dealt);

    // The trial run: the resolution draws the same two, the commit only the criticals and the landing.
    const int64_t hp = i64(b, CHR::OFF_HP);
    // The trial run acts for the same unit but into the simulation's log. That log has to be begun
    // before the execution, or the results would go into the real one.
    btl_exec_sub = BTL_SUB_OWN;
    btl_exec_unit = unit_id(a);
    btl_log_begin_sim();
    {
        RandomScript script;
        // A trial takes no hit, guard, block, amount or extra draw. Drawing any of them here would
        // leave the script out of step.
        script.rnd({7, 7, 99, 99}).table({50});
        btl_skill_execute(a, 1, btl_cell(5, 3), 0);
        btl_log_commit();
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u);
    }
    EXPECT_EQ(i64(b, CHR::OFF_HP), hp);
    // The three simulated values lie 8 bytes apart: the HP left after the least, the greatest and
    // the critical amount. From 412 HP they are 327, 322 and 212.
    EXPECT_EQ(i64(b, CHR::OFF_SIM_HP), hp - 85);
    EXPECT_EQ(i64(b, CHR::OFF_SIM_HP + 8), hp - 90);
    EXPECT_EQ(i64(b, CHR::OFF_SIM_HP + 16), hp - 200) << "simulated values are not held at 0";
    ASSERT_EQ(btl_sim_tally.damaged.count, 1);
    EXPECT_EQ(btl_sim_tally.damaged.ids[0], unit_id(b));
    EXPECT_EQ(btl_log_real.entries[0].results[0].hit, 1) << "the real log stays as it was";
    // The commit does not switch back: the simulation's log stays the current one until another is
    // begun.
    EXPECT_EQ(btl_log_cur, &btl_log_sim);
}

// The blow covers one cell, and nobody stands at (9, 3). The execution still runs through, but it
// ends with an empty target list and no state to play.
TEST_F(Action, ThatReachesNobodyHasNothingToPlay) {
    action(1).effect(1).area(5);
    uint8_t* a = BattleUnit(8).cell(4, 3).skill(1).make();
    btl_actor = unit_id(a);
    btl_act_aim = btl_cell(9, 3);
    btl_exec_actor();
    EXPECT_EQ(btl_play_state, -1);
    EXPECT_EQ(btl_log_real.target_count, 0);
}

// The real hit and its guards, blocks and dodges, each roll in its order from its source.
TEST_F(Commit, TheRollsOfABlowInTheirOrder) {
    // The two random sources are scripted apart, so the order is checked within each of them. An
    // exact count matters as much as the values: one roll too many or too few would shift the
    // rolls that follow in a battle.
    struct Case {
        const char* what;
        std::function<void(BTL_RESULT&)> set;
        std::vector<uint16_t> rnd;  // hit, guard, block, critical, spell critical, extra (those that apply)
        std::vector<int32_t> table; // evasion and the dodging states, landing
        // These flags do not exclude each other. A sure hit that was dodged has both hit and
        // evaded set, and a blocked critical keeps crit although nothing connects.
        uint8_t hit, evaded, guarded, crit_blocked, crit;
        uint32_t reaction;
        int64_t damage;
    };
    // Least and greatest amounts are equal here, so no amount is drawn. A blow that fails its hit
    // roll skips guard, block and evasion, but both criticals and the landing are still rolled;
    // the extra effect is rolled only for a blow that connects.
    const Case cases[] = {
        {"a hit", [](BTL_RESULT&) {}, {10, 99, 99, 99, 99, 99}, {99, 0}, 1, 0, 0, 0, 0, kReactDamaged, 10},
        {"a miss rolls nothing of the blow",
         [](BTL_RESULT& r) { r.hit_chance = 90; },
         {95, 99, 99},
         {0},
         0,
         0,
         0,
         0,
         0,
         kReactMissed,
         0},
        {"dodged by the equipment's evasion",
         [](BTL_RESULT& r) { r.evade_chance = 30; },
         {10, 99, 99, 99, 99},
         {29, 0},
         0,
         1,
         0,
         0,
         0,
         kReactDodged,
         0},
        {"guarded",
         [](BTL_RESULT& r) { r.guard_chance = 40; },
         {10, 39, 99, 99, 99},
         {99, 0},
         0,
         0,
         1,
         0,
         0,
         kReactGuarded,
         0},
        {"a critical after a failed hit roll connects",
         [](BTL_RESULT& r) { r.hit_chance = 50, r.crit_chance = 20; },
         {60, 19, 99, 99},
         {0},
         1,
         0,
         0,
         0,
         1,
         kReactCritical,
         10},
        {"a blocked critical does not connect",
         [](BTL_RESULT& r) { r.block_chance = 100, r.crit_chance = 100; },
         {10, 99, 0, 0, 99},
         {99, 0},
         0,
         0,
         0,
         1,
         1,
         kReactGuarded,
         0},
        {"a critical with a hit chance of 0 does nothing",
         [](BTL_RESULT& r) { r.hit_chance = 0, r.crit_chance = 100; },
         {0, 0, 99},
         {0},
         0,
         0,
         0,
         0,
         0,
         kReactMissed,
         0},
        {"a sure hit comes back after a dodge",
         [](BTL_RESULT& r) { r.hit_chance = 200, r.evade_chance = 100; },
         {10, 99, 99, 99, 99, 99},
         {0, 0},
         1,
         1,
         0,
         0,
         0,
         kReactDamaged,
         10},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        // The clear removes the units and the log that result() needs, so the fixture is set up
        // again by hand for each case.
        SetUp();
        BTL_RESULT& r = result(actor, target);
        // The chances must be changed before the commit, which rolls against whatever the result
        // holds at that moment.
        c.set(r);
        RandomScript script;
        script.rnd(c.rnd).table(c.table);
        btl_log_commit();
        // Both scripts must be used up exactly; this catches a skipped roll even where the outcome
        // would be the same.
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u) << c.what;
        EXPECT_EQ(r.hit, c.hit) << c.what;
        EXPECT_EQ(r.evaded, c.evaded) << c.what;
        EXPECT_EQ(r.guarded, c.guarded) << c.what;
        EXPECT_EQ(r.crit_blocked, c.crit_blocked) << c.what;
        EXPECT_EQ(r.crit, c.crit) << c.what;
        EXPECT_EQ(reaction(target), c.reaction) << c.what;
        EXPECT_EQ(i64(target, CHR::OFF_HP_WORK), 100 - c.damage) << c.what;
    }
}

// The target's states and abilities that guard or dodge, and the actor's ability that beats them.
TEST_F(Commit, StatesAndAbilitiesThatGuardAndDodge) {
    // A dodging state or ability takes its draw from the table, after the equipment's evasion and
    // before the landing. That is why the table has three values when such a draw happens and two
    // when it does not.
    struct Case {
        const char* what;
        std::vector<int32_t> target_statuses, target_abilities, actor_abilities;
        std::vector<uint16_t> rnd;
        std::vector<int32_t> table;
        uint8_t hit, evaded, guarded, crit_blocked;
    };
    // Ability 956 lowers the limit of status 71 from 50 to 25, so a 25 no longer dodges. Against
    // ability 953 it removes the draw altogether.
    const Case cases[] = {
        {"status 166 guards once and blocks criticals", {166}, {}, {}, {10, 99, 99, 99, 99}, {99, 0}, 0, 0, 1, 1},
        {"status 71 dodges below 50", {71}, {}, {}, {10, 99, 99, 99, 99}, {99, 49, 0}, 0, 1, 0, 0},
        {"and not from 50", {71}, {}, {}, {10, 99, 99, 99, 99, 99}, {99, 50, 0}, 1, 0, 0, 0},
        {"against ability 956 below 25 only", {71}, {}, {956}, {10, 99, 99, 99, 99, 99}, {99, 25, 0}, 1, 0, 0, 0},
        {"ability 953 dodges below 25", {}, {953}, {}, {10, 99, 99, 99, 99}, {99, 24, 0}, 0, 1, 0, 0},
        {"but never against 956: no draw", {}, {953}, {956}, {10, 99, 99, 99, 99, 99}, {99, 0}, 1, 0, 0, 0},
        {"status 167 dodges below 50", {167}, {}, {}, {10, 99, 99, 99, 99}, {99, 49, 0}, 0, 1, 0, 0},
        {"ability 982 blocks criticals", {}, {982}, {}, {10, 99, 99, 99, 99, 99}, {99, 0}, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        BattleUnit t(30);
        t.side(2).cell(5, 3).specials(c.target_abilities);
        for (int32_t s : c.target_statuses) t.status(s);
        actor = BattleUnit(8).cell(3, 3).specials(c.actor_abilities).make();
        target = t.make();
        // Without class 1 the guard and dodge rolls would not take place, and the scripts would
        // not be used up.
        target[CHR::OFF_EFFECT_CLASS] = 1;
        btl_log_begin_real();
        BTL_RESULT& r = result(actor, target);
        RandomScript script;
        script.rnd(c.rnd).table(c.table);
        btl_log_commit();
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u) << c.what;
        EXPECT_EQ(r.hit, c.hit) << c.what;
        EXPECT_EQ(r.evaded, c.evaded) << c.what;
        EXPECT_EQ(r.guarded, c.guarded) << c.what;
        EXPECT_EQ(r.crit_blocked, c.crit_blocked) << c.what;
    }
    // Status 166 guards the first blow of an action only.
    battle_world_clear();
    actor = BattleUnit(8).cell(3, 3).make();
    target = BattleUnit(30).side(2).cell(5, 3).status(kStatusGuardOnce).make();
    target[CHR::OFF_EFFECT_CLASS] = 1;
    btl_log_begin_real();
    // Two results of the same pair stand for two blows of one action. The first takes five draws,
    // as a guarded blow rolls no extra effect, and the second six.
    result(actor, target);
    result(actor, target);
    RandomScript script;
    script.rnd({10, 99, 99, 99, 99, 10, 99, 99, 99, 99, 99}).table({99, 0, 99, 0});
    btl_log_commit();
    EXPECT_EQ(btl_log_real.entries[0].results[0].guarded, 1);
    EXPECT_EQ(btl_log_real.entries[0].results[1].guarded, 0);
    EXPECT_EQ(btl_log_real.entries[0].results[1].hit, 1);
    // The spent guard is remembered in this flag on the target, which is how the second blow knows
    // that status 166 no longer protects it.
    EXPECT_EQ(target[CHR::OFF_ACT_FLAGS + 3], 1);
}

// The abilities work in two ways: some double the chance of the first draw, others grant a further
// draw when the first has failed. The number of scripted draws tells the two apart.
TEST_F(Commit, CriticalRollsOfTheActorsAbilities) {
    struct Case {
        const char* what;
        std::vector<int32_t> abilities;
        int32_t skill, crit_chance, spell_crit_chance;
        std::vector<uint16_t> rnd; // after the hit, guard and block: critical draws, spell critical draws, extra
        uint8_t crit, mp_crit;
    };
    // With 979 a chance of 20 becomes 40, so a 39 passes. With 980 and 981 the chance of 10
    // becomes 20: the 25 fails, and the further draw of 19 lies below its own limit of 20.
    const Case cases[] = {
        {"below the chance", {}, 1, 20, 0, {19, 99, 99}, 1, 0},
        {"979 doubles it", {979}, 1, 20, 0, {39, 99, 99}, 1, 0},
        {"983 gives the plain attack a second draw below 50", {983}, 1, 0, 0, {99, 49, 99, 99}, 1, 0},
        {"but no other skill", {983}, 300, 0, 0, {99, 99, 99}, 0, 0},
        {"978 a further draw below 10", {978}, 1, 0, 0, {99, 9, 99, 99}, 1, 0},
        {"or below 20 with 979", {978, 979}, 1, 0, 0, {99, 19, 99, 99}, 1, 0},
        {"a spell critical", {}, 1, 0, 30, {99, 29, 99}, 0, 1},
        {"981 doubles it, 980 a further draw below 20", {980, 981}, 1, 0, 10, {99, 25, 19, 99}, 0, 1},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        actor = BattleUnit(8).cell(3, 3).specials(c.abilities).make();
        target = BattleUnit(30).side(2).cell(5, 3).make();
        btl_log_begin_real();
        BTL_RESULT& r = result(actor, target, c.skill);
        r.crit_chance = c.crit_chance;
        r.mp_crit_chance = c.spell_crit_chance;
        // The critical amount of 30 differs from the plain 10, so the HP left tells which of the
        // two was used.
        r.hp_dmg_crit = 30;
        RandomScript script;
        script.rnd({10}).rnd(c.rnd).table({0}); // the target is not of class 1: no guard or dodge rolls
        btl_log_commit();
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u) << c.what;
        EXPECT_EQ(r.crit, c.crit) << c.what;
        EXPECT_EQ(r.mp_crit, c.mp_crit) << c.what;
        EXPECT_EQ(reaction(target), c.crit      ? kReactCritical
                                    : c.mp_crit ? kReactSpellCritical
                                                : kReactDamaged)
            << c.what;
        // A spell critical changes the reaction but not the HP damage of this blow: the target
        // keeps 90, while a critical leaves 70.
        EXPECT_EQ(i64(target, CHR::OFF_HP_WORK), c.crit ? 70 : 90) << c.what;
    }
}

// The amount is the least plus the draw modulo the difference: 10 + 19 % 10 = 19, and a draw of 9
// gives 19 as well. The floor of 1 is for plain blows; a critical against ability 982 may deal 0.
TEST_F(Commit, AmountsBetweenTheLeastAndTheGreatest) {
    struct Case {
        const char* what;
        int64_t least, greatest, crit;
        std::vector<int32_t> statuses, abilities;
        std::vector<uint16_t> rnd; // hit, critical, spell critical, [amount], extra
        int64_t dealt;
    };
    const Case cases[] = {
        {"equal amounts take no draw", 12, 12, 24, {}, {}, {10, 99, 99, 99}, 12},
        {"a draw below the difference", 10, 20, 40, {}, {}, {10, 99, 99, 19, 99}, 19},
        {"the greatest is never drawn", 10, 20, 40, {}, {}, {10, 99, 99, 9, 99}, 19},
        {"0 or less deals 1", -5, -5, 40, {}, {}, {10, 99, 99, 99}, 1},
        {"status 170: every blow 1", 50, 50, 90, {170}, {}, {10, 99, 99, 99}, 1},
        {"and a critical too", 50, 50, 90, {170}, {}, {10, 0, 99, 99}, 1},
        {"a critical against ability 982 deals 0", 50, 50, 90, {}, {982}, {10, 0, 99, 99}, 0},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        BattleUnit t(30);
        t.side(2).cell(5, 3).specials(c.abilities);
        for (int32_t s : c.statuses) t.status(s);
        actor = BattleUnit(8).cell(3, 3).make();
        target = t.make(); // effect class 0: the criticals alone decide beside the hit
        btl_log_begin_real();
        BTL_RESULT& r = result(actor, target);
        // A critical chance of 1 lets the script decide: a draw of 0 is a critical and 99 is not.
        r.hp_dmg_min = c.least, r.hp_dmg_max = c.greatest, r.hp_dmg_crit = c.crit, r.crit_chance = 1;
        RandomScript script;
        script.rnd(c.rnd).table({0});
        btl_log_commit();
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u) << c.what;
        EXPECT_EQ(i64(target, CHR::OFF_HP_WORK), 100 - c.dealt) << c.what;
    }
}

// Drain and recoil are shares of the damage dealt and are set against each other before they reach
// the actor. The MP gain is a number with two meanings: below 1000 it is a flat amount, from 1000
// it moves the MP damage to the actor.
TEST_F(Commit, DrainRecoilAndMpGain) {
    struct Case {
        const char* what;
        int32_t drain, recoil, mp_gain;
        uint32_t kind;
        int64_t actor_hp, actor_mp, target_mp;
        uint32_t actor_reaction;
        // Whether the actor is also listed among the log's others. It is when it recovers
        // something, and not when it takes recoil or nothing at all.
        bool other;
    };
    // A blow of 100 on a target with 200 HP and 30 MP, by an actor at 50 of 100 HP and 5 of 10 MP.
    const Case cases[] = {
        {"drain 25 % and recoil 20 % leave a drain of 5 %", 25, 20, 0, BTL_RESULT_HP_DAMAGE, 55, 5, 30, kReactHealed,
         true},
        {"recoil alone", 0, 40, 0, BTL_RESULT_HP_DAMAGE, 10, 5, 30, kReactDamaged, false},
        {"equal ones cancel", 20, 20, 0, BTL_RESULT_HP_DAMAGE, 50, 5, 30, kReactNone, false},
        {"a flat MP gain per hit", 0, 0, 3, BTL_RESULT_HP_DAMAGE, 50, 8, 30, kReactHealed, true},
        {"a gain from 1000 takes MP from an HP blow too", 0, 0, 1000, BTL_RESULT_HP_DAMAGE, 50, 10, 24, kReactHealed,
         true},
        {"and gives what lies above 1000 on top", 0, 0, 1001, BTL_RESULT_MP_DAMAGE, 50, 10, 24, kReactHealed, true},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        actor = BattleUnit(8).cell(3, 3).hp(50).mp(5).make();
        target = BattleUnit(30).side(2).cell(5, 3).stat(0, 200).stat(1, 30).make();
        btl_log_begin_real();
        BTL_RESULT& r = result(actor, target);
        r.kind = c.kind;
        r.hp_dmg_min = r.hp_dmg_max = 100;
        // The MP damage of 6 is set in each case but touches the target only when the gain reaches
        // 1000: 30 - 6 = 24. The actor would then get 5 + 6 = 11 and is held at its maximum of 10.
        r.mp_dmg_min = r.mp_dmg_max = 6;
        r.drain_pct = c.drain, r.recoil_pct = c.recoil, r.mp_gain = c.mp_gain;
        RandomScript script;
        script.rnd({10, 99, 99, 99}).table({0});
        btl_log_commit();
        EXPECT_EQ(i64(actor, CHR::OFF_HP_WORK), c.actor_hp) << c.what;
        EXPECT_EQ(i64(actor, CHR::OFF_MP_WORK), c.actor_mp) << c.what;
        EXPECT_EQ(i64(target, CHR::OFF_MP_WORK), c.target_mp) << c.what;
        EXPECT_EQ(reaction(actor), c.actor_reaction) << c.what;
        EXPECT_EQ(btl_log_real.other_count, c.other ? 1 : 0) << c.what;
        // The balance is written back into the result: 25 - 20 leaves a drain of 5 and no recoil,
        // so later readers of the log see the net shares.
        if (c.drain == 25) {
            EXPECT_EQ(r.drain_pct, 5);
            EXPECT_EQ(r.recoil_pct, 0);
        }
    }
}

// Recoveries: the scaling rows leave a greatest below the least (90 % of it), so the draw lands above the least;
// a critical takes the critical amount; never below 1.
TEST_F(Commit, RecoveryAmounts) {
    // The width of the range is taken without its sign: from 50 to 45 it is 5, so a draw of 3
    // gives 50 + 3 = 53 and 40 HP become 93. A recovery takes no extra draw at the end.
    struct Case {
        const char* what;
        uint32_t kind;
        int64_t least, greatest, crit;
        std::vector<uint16_t> rnd; // hit, critical, spell critical, [amount]
        int64_t hp, mp;            // working values after (both start at 40 and 5 of 100 and 10)
    };
    const Case cases[] = {
        {"equal amounts take no draw", BTL_RESULT_HP_HEAL, 30, 30, 60, {10, 99, 99}, 70, 5},
        {"a range running upward from the least", BTL_RESULT_HP_HEAL, 50, 45, 100, {10, 99, 99, 3}, 93, 5},
        {"a critical (the amount is drawn all the same)", BTL_RESULT_HP_HEAL, 50, 45, 55, {10, 0, 99, 3}, 95, 5},
        {"0 gives 1", BTL_RESULT_HP_HEAL, 0, 0, 0, {10, 99, 99}, 41, 5},
        {"MP, with a spell critical", BTL_RESULT_MP_HEAL, 2, 2, 4, {10, 99, 0}, 40, 9},
        {"both", BTL_RESULT_HEAL, 3, 3, 6, {10, 99, 99}, 43, 8},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        actor = BattleUnit(8).cell(3, 3).make();
        uint8_t* ally = BattleUnit(9).cell(4, 3).hp(40).mp(5).make();
        btl_log_begin_real();
        BTL_RESULT& r = result(actor, ally, 84);
        r.kind = c.kind;
        // HP and MP get the same amounts, so the result's kind alone settles which of them
        // changes. MP follows the spell critical: 5 + 4 = 9.
        r.hp_heal_min = r.mp_heal_min = c.least;
        r.hp_heal_max = r.mp_heal_max = c.greatest;
        r.hp_heal_crit = r.mp_heal_crit = c.crit;
        r.crit_chance = r.mp_crit_chance = 1;
        RandomScript script;
        script.rnd(c.rnd).table({0});
        btl_log_commit();
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u) << c.what;
        EXPECT_EQ(i64(ally, CHR::OFF_HP_WORK), c.hp) << c.what;
        EXPECT_EQ(i64(ally, CHR::OFF_MP_WORK), c.mp) << c.what;
        EXPECT_EQ(reaction(ally), kReactHealed) << c.what;
        // One number is queued for each value that changed, so a recovery of both HP and MP queues
        // two.
        EXPECT_EQ(btl_num_count, (c.hp != 40) + (c.mp != 5)) << c.what;
    }
}

TEST_F(Commit, WorkingValuesStayWithinTheBattleMaximaAndTheAfterStepMakesThemCurrent) {
    BTL_RESULT& blow = result(actor, target);
    blow.hp_dmg_min = blow.hp_dmg_max = 500;
    // The order of the two results matters. The recoil of 10 x 500 takes the actor to 0 and the
    // recovery then lifts it to 50; if the limits were applied only at the end, 100 - 5000 + 50
    // would leave it at 0.
    blow.recoil_pct = 1000; // the actor takes back 5,000
    BTL_RESULT& heal = result(actor, actor);
    heal.kind = BTL_RESULT_HEAL;
    heal.hp_heal_min = heal.hp_heal_max = 50;
    heal.mp_heal_min = heal.mp_heal_max = 50;
    RandomScript script;
    // The blow on a target of class 1 (hit, guard, block, criticals, extra; evasion, landing), then the recovery.
    script.rnd({10, 99, 99, 99, 99, 99, 10, 99, 99}).table({99, 0, 0});
    btl_log_commit();
    EXPECT_EQ(script.rnd_left() + script.table_left(), 0u);
    EXPECT_EQ(i64(target, CHR::OFF_HP_WORK), 0);
    EXPECT_EQ(i64(actor, CHR::OFF_HP_WORK), 50) << "held at 0, then healed by 50";
    EXPECT_EQ(i64(actor, CHR::OFF_MP_WORK), 10) << "held at the battle maximum";
    EXPECT_EQ(reaction(actor), kReactHealed);
    // The recoil adds no entry of its own to be counted: one number stands before the two for the
    // recovery.
    ASSERT_EQ(btl_num_count, 3);
    EXPECT_EQ(btl_num_queue[1].kind, BTL_NUM_HP_HEAL);
    EXPECT_EQ(btl_num_queue[2].kind, BTL_NUM_MP_HEAL);

    // The commit has worked on the working values alone. Current HP follows in the after-step,
    // which therefore has to come after the commit.
    EXPECT_EQ(i64(target, CHR::OFF_HP), 100);
    btl_log_after();
    EXPECT_EQ(i64(target, CHR::OFF_HP), 0);
    EXPECT_EQ(i64(actor, CHR::OFF_HP), 50);
    EXPECT_EQ(i64(actor, CHR::OFF_MP), 10);
}

// The reaction comes from the message counters, not from the list of states. With no counter set
// the target shows a miss, yet the after-step still applies the state.
TEST_F(Commit, ReactionsOfStatusChangesAndWhatTheAfterStepApplies) {
    struct Case {
        const char* what;
        uint32_t kind;
        uint32_t counter; // the message counter set, 4 none
        int32_t skill, effect_chance;
        uint32_t reaction;
    };
    const Case cases[] = {
        {"a buff", BTL_RESULT_STATUS, BTL_MSG_BUFF, 40, 100, kReactState1},
        {"a hostile state", BTL_RESULT_STATUS, BTL_MSG_INFLICTED, 40, 100, kReactState2},
        {"a cure", BTL_RESULT_STATUS, BTL_MSG_CURED, 40, 100, kReactState3},
        {"no line at all", BTL_RESULT_STATUS, 4, 40, 100, kReactMissed},
        {"the call", BTL_RESULT_STATUS, BTL_MSG_BUFF, 401, 100, kReactCalled},
        {"a status that missed", BTL_RESULT_STATUS, BTL_MSG_BUFF, 40, 0, kReactMissed},
        {"an inflicted state", BTL_RESULT_INFLICTED, BTL_MSG_INFLICTED, 40, 100, kReactInflicted},
        {"one that missed", BTL_RESULT_INFLICTED, BTL_MSG_INFLICTED, 40, 0, kReactMissed},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        SetUp();
        BTL_RESULT& r = result(actor, target, c.skill);
        r.kind = c.kind;
        // The landing value is 50 in each case, so a chance of 100 lands and a chance of 0 does
        // not.
        r.effect_chance = c.effect_chance;
        // The value 4 stands for no counter and must not be used as an index.
        if (c.counter < 4) r.message_counts[c.counter] = 1;
        (c.kind == BTL_RESULT_STATUS ? r.status_list : r.inflicted_list).count = 1;
        (c.kind == BTL_RESULT_STATUS ? r.status_list : r.inflicted_list).ids[0] = 88;
        (c.kind == BTL_RESULT_STATUS ? r.status_list : r.inflicted_list).turns[0] = 2;
        RandomScript script;
        // A status result on a target of class 1 rolls hit, guard, block and both criticals like a
        // blow, but no extra effect.
        script.rnd({10, 99, 99, 99, 99}).table({99, 50});
        btl_log_commit();
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u) << c.what;
        EXPECT_EQ(reaction(target), c.reaction) << c.what;
        btl_log_after();
        // The state with id 88 is looked up by its name here. It must be present exactly when the
        // chance let it land, whatever reaction was shown.
        EXPECT_EQ(btl_status_count(target, kStatusHalve), c.effect_chance ? 1 : 0) << c.what;
    }
}

// A hit brings the target's kind a point closer to joining; a miss takes the target's call away.
TEST_F(Commit, TheAfterStepOnHitsAndMisses) {
    // The actor recruits, the target is a monster.
    md.kind_of(630, "マモノ");
    // The job and the kind are written into units that already exist; the recruiting rule needs
    // both, an actor with job 526 and a target of a recruitable kind.
    plat::wr_i32(actor, CHR::OFF_JOB, 526);
    plat::wr_i32(target, CHR::OFF_KIND, 630);
    // Points are kept as 16-bit values, one for each kind, hence the offset of 2 x 630 bytes.
    const auto points = [] { return plat::rd_u16(sys_para, SP::OFF_RECRUIT_POINTS + 2 * 630); };
    {
        BTL_RESULT& miss = result(actor, target);
        // With a hit chance of 0 even a draw of 0 misses, as the draw has to lie below the chance.
        miss.hit_chance = 0;
        target[CHR::OFF_CALL_RATE] = 40;
        RandomScript script;
        script.rnd({0, 99, 99}).table({0});
        btl_log_commit();
        btl_log_after();
        EXPECT_EQ(target[CHR::OFF_CALL_RATE], 0);
        EXPECT_EQ(points(), 0);
    }
    // A new log is begun so that the after-step does not go through the miss a second time.
    btl_log_begin_real();
    result(actor, target);
    RandomScript script; // a hit; whatever else the after-step rolls fails
    script.rnd({10, 99, 99, 99, 99, 99, 99, 99, 99, 99}).table({99, 50, 99, 99});
    btl_log_commit();
    btl_log_after();
    EXPECT_EQ(points(), 1);
}

// The revival gives back the HP it names: the unit stands again with it (and counts, rotates and rolls again).
TEST_F(Commit, ARevivedUnitStandsWithTheHpItsRevivalGives) {
    // The revival roll comes from the table after the landing. Its limit depends on the action: 99
    // passes for 92 and 435, 49 for 91, while 90 passes at 24 and fails at 25.
    struct Case {
        const char* what;
        int32_t action;
        int32_t landing; // the table value of the revival roll
        bool revived;
        int64_t hp;
        bool spell; // a spell may be turned back: one more draw
    };
    const Case cases[] = {
        {"action 92: all of it", 92, 99, true, 100, true},
        {"action 91: half", 91, 49, true, 50, true},
        {"action 90: 1 HP at 25 %", 90, 24, true, 1, true},
        {"and not at 25", 90, 25, false, 0, true},
        {"action 435 on the fallen: its least recovery", 435, 99, true, 45, false},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        action(c.action).effect(2);
        uint8_t* healer = BattleUnit(8).cell(3, 3).make();
        // The state differs from a standing one, so the check at the end can tell whether the
        // revival really reset it.
        uint8_t* fallen = BattleUnit(9).cell(4, 3).hp(0).state(CHR::STATE_ACTED).make();
        btl_log_begin_real();
        RandomScript script;
        // The resolution: the spell reflection draw. The commit: hit, criticals; landing and revival.
        if (c.spell) script.rnd({99});
        script.rnd({10, 99, 99}).table({0, c.landing});
        if (c.revived) script.table({99}); // its again roll for the turn: no second action
        // The result comes from the real resolution and not from blow(), because the HP given back
        // and the chance are worked out there from the action.
        btl_log_resolve_pair(unit_id(healer), unit_id(fallen), c.action);
        btl_log_commit();
        EXPECT_EQ(reaction(fallen), c.revived ? kReactRevived : kReactMissed) << c.what;
        btl_log_after();
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u) << c.what;
        // Action 435 gives its least recovery, 45, where the spells give a fixed share or 1 HP. A
        // failed revival leaves 0 HP and the old state.
        EXPECT_EQ(i64(fallen, CHR::OFF_HP), c.hp) << c.what;
        EXPECT_EQ(plat::rd_u32(fallen, CHR::OFF_STATE), c.revived ? CHR::STATE_STANDING : CHR::STATE_ACTED) << c.what;
        EXPECT_EQ(i64(fallen, CHR::OFF_TURN_REACTIONS), c.revived ? 1 : 0) << c.what; // counted as a re-action
        // The revived unit has rolled whether it acts again this turn.
        EXPECT_EQ(plat::rd_u16(fallen, CHR::OFF_AGAIN_WORDS), c.revived ? 1u : 0u) << c.what;
    }
}

// What a simulation records of each kind instead of changing anybody.
TEST_F(Commit, ASimulationRecordsInsteadOfChanging) {
    // A simulation writes the possible outcomes to the target's simulated fields and lists the
    // target in the tally that fits the kind. A planner can then compare actions without anything
    // having happened.
    struct Case {
        const char* what;
        uint32_t kind;
        bool automatic_target;
        // Points into the global tally, which is filled again in each case; the count of 1 checked
        // below belongs to the current case.
        const BTL_TALLY_LIST* tally;
        // The mark is set for results that depend on a chance and stays 0 for damage and recovery,
        // which are recorded with a chance of 100.
        uint8_t mark;
        int32_t chance;
    };
    const Case cases[] = {
        {"damage", BTL_RESULT_DAMAGE, false, &btl_sim_tally.damaged, 0, 100},
        {"recovery", BTL_RESULT_HEAL, false, &btl_sim_tally.healed, 0, 100},
        {"revival", BTL_RESULT_REVIVAL, false, &btl_sim_tally.revived, 1, 25},
        {"a state on the actor's own side", BTL_RESULT_STATUS, false, &btl_sim_tally.status_own, 1, 60},
        {"a state on an automatic unit", BTL_RESULT_STATUS, true, &btl_sim_tally.status_other, 1, 60},
        {"an inflicted state", BTL_RESULT_INFLICTED, false, &btl_sim_tally.inflicted, 1, 60},
        {"a steal", BTL_RESULT_STEAL, false, &btl_sim_tally.stolen, 1, 60},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        actor = BattleUnit(8).cell(3, 3).make();
        BattleUnit t(9);
        t.cell(5, 3).stat(1, 30);
        // The unit is the same in both status cases; acting automatically is what moves it from
        // the actor's own side to the other tally.
        if (c.automatic_target) t.automatic();
        target = t.make();
        btl_log_begin_sim();
        BTL_RESULT& r = result(actor, target);
        r.kind = c.kind;
        // Amounts and chances for the different kinds are filled in together, so a case also shows
        // that its kind reads its own fields: a revival takes the 25 and not the 60.
        r.hp_dmg_min = 10, r.hp_dmg_max = 20, r.hp_dmg_crit = 150;
        r.mp_dmg_min = 1, r.mp_dmg_max = 2, r.mp_dmg_crit = 4;
        r.hp_heal_min = 5, r.hp_heal_max = 6, r.hp_heal_crit = 7;
        r.mp_heal_min = r.mp_heal_max = r.mp_heal_crit = 1;
        r.revive_chance = 25;
        r.effect_chance = 60;
        RandomScript script;
        // A landing value of 99 lies above both 25 and 60, yet the target is tallied: the
        // simulation records the chance and not whether it came true.
        script.rnd({99, 99}).table({99}); // the criticals and the landing only
        btl_log_commit();
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u) << c.what;
        ASSERT_EQ(c.tally->count, 1) << c.what;
        EXPECT_EQ(c.tally->ids[0], unit_id(target)) << c.what;
        EXPECT_EQ(target[CHR::OFF_SIM_MARK], c.mark) << c.what;
        EXPECT_EQ(plat::rd_i32(target, CHR::OFF_SIM_CHANCE), c.chance) << c.what;
        EXPECT_EQ(i64(target, CHR::OFF_HP), 100) << c.what;
        EXPECT_EQ(reaction(target), 0u) << c.what;
        if (c.kind == BTL_RESULT_DAMAGE) {
            // The critical amount of 150 against 100 HP is kept as -50, so the size of an overkill
            // is not lost. The greatest MP damage gives 30 - 2 = 28.
            EXPECT_EQ(i64(target, CHR::OFF_SIM_HP + 16), -50) << "not held at 0";
            EXPECT_EQ(i64(target, CHR::OFF_SIM_MP + 8), 28);
        }
        if (c.kind == BTL_RESULT_HEAL) {
            // Recovery is not held at the maximum either: 100 + 7 = 107.
            EXPECT_EQ(i64(target, CHR::OFF_SIM_HP + 16), 107);
        }
    }
}

// Steals and the drop-on-hit ability ask the drops for an item; the block flag and a robbed target give none.
TEST_F(Commit, StealsAndDropsOnHit) {
    auto steals = [](const uint8_t* u) { return i64(u, CHR::OFF_STEALS); };
    // Class 0 leaves out the guard and dodge rolls, so the scripts hold only the hit, the
    // criticals and the landing.
    target[CHR::OFF_EFFECT_CLASS] = 0;
    BTL_RESULT& r = result(actor, target, 442);
    r.kind = BTL_RESULT_STEAL;
    {
        RandomScript script;
        script.rnd({10, 99, 99}).table({0});
        // The drop block is in force before the commit. The same rolls are taken, but the steal
        // does not land and no item is asked for.
        sys_para[SP::OFF_DROP_BLOCK] = 1;
        btl_log_commit();
        EXPECT_EQ(r.landed, 0);
        EXPECT_EQ(steals(actor), 0);
    }
    {
        // The same log is committed again, now without the block, and the result's landed flag is
        // decided afresh.
        sys_para[SP::OFF_DROP_BLOCK] = 0;
        RandomScript script;
        // The hit, criticals and landing; then whatever the drops draw.
        script.rnd({10, 99, 99}).table({0});
        script.rnd(std::vector<uint16_t>(20, 0)).table(std::vector<int32_t>(20, 0));
        btl_log_commit();
        EXPECT_EQ(r.landed, 1);
        EXPECT_EQ(steals(actor), 1) << "asked for an item";
        // Asking is not the same as getting: the steal lands and is counted in either case, but
        // the target shows as robbed only if an item was really dropped.
        EXPECT_EQ(reaction(target), btl_drop_count ? kReactRobbed : kReactMissed);
    }

    // The drop-on-hit ability: a draw below (20 / 2) / (drops + 1) asks the drops too.
    for (uint16_t draw : {10, 9}) {
        battle_world_clear();
        actor = BattleUnit(8).cell(3, 3).specials({969}).make();
        target = BattleUnit(30).side(2).cell(5, 3).make();
        btl_log_begin_real();
        result(actor, target);
        RandomScript script;
        // The draw for the ability comes last, after the hit, both criticals and the extra effect.
        script.rnd({10, 99, 99, 99, draw}).table({0});
        script.rnd(std::vector<uint16_t>(20, 0)).table(std::vector<int32_t>(20, 0));
        btl_log_commit();
        EXPECT_EQ(steals(actor), draw < 10 ? 1 : 0) << draw;
    }
}

} // namespace
