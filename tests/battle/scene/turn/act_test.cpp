// One unit's action from its choice to its end: the player's cancel and hold, the two options of a cell, the
// counter rolls, the follow-ups' exclusions, the extra turns and actions, a called companion's cell, the automatic
// side's aim, and an aim that names nothing.
#include <cstdio>

#include "act_world.hpp"
#include "battle/rules/ai/btl_ai_choice.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_counters.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"
#include "shell/input/key_words.hpp"

namespace turn_test {
namespace {

class Act : public ActWorld {
protected:
    void TearDown() override {
        rand_table_fixed = nullptr;
        rnd_get_fixed = nullptr;
        ActWorld::TearDown();
    }
    // Every draw of both sources gives the value: rolls below a chance succeed, every hit lands.
    static void draws_of(int32_t v) {
        static int32_t value;
        value = v;
        rand_table_fixed = [] { return value; };
        rnd_get_fixed = [] { return static_cast<uint16_t>(value); };
    }
    static void tick(uint32_t trg = 0) {
        key_trg = trg;
        btl_act_tick();
        key_trg = 0;
    }
    // The pointer on the cell offers the one option, which a click takes.
    static void click_the_one_option(int32_t col, int32_t row, BtlActCode code) {
        point_at(col, row);
        tick();
        ASSERT_EQ(btl_hover_options.count, 1);
        ASSERT_EQ(btl_hover_options.codes[0], static_cast<int32_t>(code));
        tick(KEY_LBUTTON);
    }
};

TEST_F(Act, ACancelledChoiceLeavesTheUnitStandingWithoutCourage) {
    uint8_t* a = unit_at(4, 3);
    unit_at(5, 3, 2, 30);
    grid();
    btl_act_begin_fresh(a);
    EXPECT_EQ(btl_act_state, kActCommand);
    EXPECT_EQ(btl_actor, unit_id(a));
    EXPECT_EQ(btl_act_auto, kAutoPlayer);
    EXPECT_EQ(btl_overlay.move_on, 1u) << "the party's unit shows where it can go";
    frame([] { btl_act_tick(); }, KEY_ESC);
    EXPECT_EQ(btl_act_state, kActCancelled);
    ASSERT_TRUE(act_to_end());
    EXPECT_EQ(state(a), CHR::STATE_STANDING);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_COURAGE_PROGRESS), 0u) << "no courage for an action not taken";
    EXPECT_EQ(btl_overlay.move_on, 0u);
}

// A walk to a cell beside an enemy, where the blow's area shows for the aim, then a cancel: the unit is held where it
// stands and its action is over.
TEST_F(Act, AWalkThenACancelHoldsTheUnit) {
    uint8_t* a = unit_at(4, 3);
    unit_at(7, 3, 2, 30);
    grid();
    btl_sel_unit = unit_id(a);
    btl_act_begin_fresh(a);
    point_at(6, 3);
    frame([] { btl_act_tick(); });
    ASSERT_EQ(btl_hover_options.count, 1);
    EXPECT_EQ(btl_hover_options.codes[0], static_cast<int32_t>(kActMove));
    frame([] { btl_act_tick(); }, KEY_LBUTTON);
    EXPECT_EQ(btl_act_state, kActWalk);
    EXPECT_EQ(btl_act_goal, btl_cell(6, 3));
    for (int i = 0; i < 200 && btl_act_state == kActWalk; i++) frame([] { btl_act_tick(); });
    ASSERT_EQ(btl_act_state, kActTarget) << "an enemy stands beside the arrival cell";
    EXPECT_EQ(plat::rd_i32(a, CHR::OFF_CELL_X), 6);
    EXPECT_EQ(btl_overlay.area_on, 1u) << "the player aims from here: the blow's area shows";
    frame([] { btl_act_tick(); }, KEY_ESC);
    EXPECT_TRUE(chr_hold_active());
    ASSERT_TRUE(act_to_end());
    EXPECT_EQ(plat::rd_i32(a, CHR::OFF_CELL_X), 6);
}

// A blow that covers the aim and its four neighbours, aimed at an empty cell the unit could walk to beside an
// enemy: the cell holds two options, the walk in its lower 60 pixels and the blow in its top 20.
TEST_F(Act, ACellOfTwoOptionsIsSplitAtItsTwentiethPixel) {
    plat::wr_i32(md.record(para::TBL_SKILL, kStrike), SKL::OFF_AREA_KIND, 37);
    uint8_t* a = unit_at(4, 3);
    unit_at(5, 4, 2, 30);
    grid();
    btl_act_begin_fresh(a);
    const struct { int32_t dy, chosen; } cases[] = {{0, 1}, {19, 1}, {20, 0}, {79, 0}};
    for (const auto& c : cases) {
        point_at(4, 4, c.dy);
        tick();
        ASSERT_EQ(btl_hover_options.count, 2) << c.dy;
        EXPECT_EQ(btl_hover_options.codes[0], static_cast<int32_t>(kActMove));
        EXPECT_EQ(btl_hover_options.codes[1], static_cast<int32_t>(kActAttack));
        EXPECT_EQ(btl_hover_options.chosen, c.chosen) << c.dy;
        EXPECT_EQ(btl_act_sel.hovered, c.chosen) << "the buttons show the choice";
    }
    // The top strip's blow is executed at the empty cell.
    point_at(4, 4, 10);
    tick();
    tick(KEY_LBUTTON);
    EXPECT_EQ(btl_act_state, kActExecute);
    EXPECT_EQ(btl_act_aim, btl_cell(4, 4));
}

// A foe beyond reach, whose line blow (two to four cells ahead) strikes him from two stands: one step nearer also
// the foe behind him. The move and strike walks to the stand striking both, whatever the draw.
TEST_F(Act, AMoveAndStrikeWalksToTheStandStrikingTheMost) {
    constexpr int32_t kLine = 3;
    plat::wr_i32(md.record(para::TBL_SKILL, kStrike), SKL::OFF_AREA_KIND, kLine);
    uint8_t* a = unit_at(2, 3);
    unit_at(8, 3, 2, 30);
    unit_at(9, 3, 2, 30);
    grid();
    draws_of(0);
    btl_act_begin_fresh(a);
    click_the_one_option(8, 3, kActOutOfReach);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(btl_act_state, kActWalk);
    EXPECT_EQ(btl_act_goal, btl_cell(5, 3)) << "(4, 3) strikes him alone";
}

// A chest beside the unit: its one option opens it.
TEST_F(Act, AChestBesideTheUnitOpens) {
    uint8_t* a = unit_at(4, 3);
    const uint8_t* chest = unit_at(5, 3, 2, kKindChest);
    grid();
    btl_act_begin_fresh(a);
    click_the_one_option(5, 3, kActChest);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(btl_act_state, kActOpenChest);
    EXPECT_EQ(btl_act_target, unit_id(chest));
}

// The targets that may strike back each draw once, a target with ability 10 a second time; only counter kinds 1-4
// are listed (a blow of class 7 leaves kind 5, which draws and never strikes back).
TEST_F(Act, CounterRollsAndWhoIsListed) {
    const struct {
        const char* what;
        uint8_t effect;
        bool ability10;
        int32_t draws;
        bool listed;
    } cases[] = {
        {"a plain blow", 1, false, 1, true},
        {"against ability 10", 1, true, 2, true},
        {"a blow of kind 5", 7, false, 1, false},
    };
    for (const auto& c : cases) {
        battle_world_clear();
        md.record(para::TBL_SKILL, kStrike)[SKL::OFF_SFX_KIND] = c.effect;
        uint8_t* a = unit_at(4, 3);
        BattleUnit e(30);
        e.side(2).cell(5, 3).skill(kStrike).skills({kStrike}).automatic().stat(7, 10).stat(8, 30).stat(13, 1);
        if (c.ability10) e.specials({10});
        uint8_t* enemy = e.make();
        btl_occupancy_build();
        btl_act_begin_fresh(a);
        static int32_t drawn;
        drawn = 0;
        rand_table_fixed = [] {
            drawn++;
            return 0;
        };
        btl_act_goto_execute(unit_id(enemy), -1);
        tick();
        EXPECT_EQ(drawn, c.draws) << c.what;
        EXPECT_EQ(btl_counter_count, c.listed ? 1 : 0) << c.what;
        EXPECT_EQ(btl_act_state, c.listed ? kActCounters : kActPlayback) << c.what;
        rand_table_fixed = nullptr;
        btl_play_state = kPlayNone;
    }
}

// A counter that fells the actor: its own action is never executed and the action ends as finished.
TEST_F(Act, ACounterThatFellsTheActorEndsTheAction) {
    uint8_t* a = unit_at(4, 3);
    uint8_t* enemy = unit_at(5, 3, 2, 30);
    plat::wr_i64(a, CHR::OFF_HP, 1);
    const int64_t enemy_hp = hp(enemy);
    btl_act_begin_fresh(a);
    draws_of(0);
    btl_act_goto_execute(unit_id(enemy), -1);
    std::vector<int32_t> states;
    for (int i = 0; i < 2000; i++) {
        if (states.empty() || states.back() != btl_act_state) states.push_back(btl_act_state);
        bool over = false;
        frame([&] { over = btl_act_tick() != 0; });
        if (over) break;
    }
    EXPECT_EQ(states.front(), kActExecute);
    EXPECT_EQ(states[1], kActCounters);
    EXPECT_TRUE(std::find(states.begin(), states.end(), kActDone) != states.end());
    EXPECT_TRUE(std::find(states.begin(), states.end(), kActPlayback) == states.end()) << "never executed";
    EXPECT_EQ(hp(a), 0);
    EXPECT_EQ(hp(enemy), enemy_hp);
}

// Skills of some effect classes bring no follow-up attack; a strike brings the party members in reach.
TEST_F(Act, FollowUpsByEffectClass) {
    for (int32_t cls = 1; cls <= 18; cls++) {
        battle_world_clear();
        md.record(para::TBL_SKILL, kStrike)[SKL::OFF_SFX_KIND] = static_cast<uint8_t>(cls);
        uint8_t* a = unit_at(4, 3);
        uint8_t* enemy = unit_at(5, 3, 2, 30);
        unit_at(5, 2); // a second party member beside the enemy
        btl_act_begin_fresh(a);
        btl_act_target = unit_id(enemy);
        btl_log_begin_real();
        btl_log_add_target(unit_id(enemy));
        rand_table_fixed = [] { return 0; };
        const bool allowed = !(cls >= 2 && cls <= 5) && cls != 7 && cls != 8 && !(cls >= 10 && cls <= 16) && cls != 18;
        EXPECT_EQ(btl_follow_start(), allowed ? 1 : 0) << cls;
        EXPECT_EQ(btl_follow_count, allowed ? 1 : 0) << cls;
        EXPECT_EQ(btl_follow_target, allowed ? unit_id(enemy) : -1) << cls;
        rand_table_fixed = nullptr;
        btl_play_state = kPlayNone;
    }
}

// Ability 984 gives one extra turn, 985 two; statuses 164 and 165 give an extra action every other time.
TEST_F(Act, ExtraTurnsAndActions) {
    const struct {
        const char* what;
        int32_t ability, status;
        std::vector<bool> again; // per finished action
    } cases[] = {
        {"nothing", 0, 0, {false, false}},
        {"ability 984", 984, 0, {true, false, false}},
        {"ability 985", 985, 0, {true, true, false}},
        {"status 164", 0, 164, {true, false, true, false}},
        {"status 165", 0, 165, {true, false, true}},
    };
    for (const auto& c : cases) {
        battle_world_clear();
        BattleUnit b(8);
        b.cell(4, 3).skill(kStrike).skills({kStrike});
        if (c.ability) b.specials({c.ability});
        if (c.status) b.status(c.status);
        uint8_t* u = b.make();
        rand_table_fixed = [] { return 99; }; // the again roll fails
        for (size_t n = 0; n < c.again.size(); n++) {
            btl_act_begin_fresh(u);
            btl_act_finish();
            EXPECT_EQ(btl_act_again, c.again[n] ? 1 : 0) << c.what << " " << n;
            EXPECT_EQ(state(u), c.again[n] ? CHR::STATE_STANDING : CHR::STATE_ACTED) << c.what << " " << n;
            // An extra turn or action waits for its effects; otherwise the action is simply done.
            EXPECT_EQ(btl_act_state, c.again[n] ? kActWaitEffects : kActDone) << c.what;
            plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
        }
        rand_table_fixed = nullptr;
    }
}

// The again roll is made once a turn: later asks in the turn get the same answer.
TEST_F(Act, TheAgainRollIsOncePerTurn) {
    uint8_t* u = unit_at(4, 3);
    plat::wr_i64(u, CHR::OFF_BATTLE + 8 * 9, 500); // charm: a high chance
    rand_table_fixed = [] { return 0; };
    EXPECT_EQ(btl_again_roll(u), 1);
    rand_table_fixed = [] { return 99; };
    EXPECT_EQ(btl_again_roll(u), 1) << "kept";
    btl_again_reset(u);
    EXPECT_EQ(btl_again_roll(u), 0) << "rolled anew";
}

// A called companion takes a cell: the automatic side draws one of the free cells; without a free cell it stays
// without one and the action goes on.
TEST_F(Act, ACalledCompanionTakesAFreeCell) {
    uint8_t* enemy = unit_at(8, 3, 2, 30);
    uint8_t* called = unit_at(0, 0, 2, 30);
    plat::wr_i32(called, CHR::OFF_CELL_X, -1);
    btl_act_begin_fresh(enemy);
    btl_act_goto_summon(unit_id(called));
    EXPECT_EQ(calls("btl_eff_start 11 " + std::to_string(unit_id(enemy))), 1);
    rnd_get_fixed = [] { return uint16_t{3}; };
    for (int i = 0; i < 400 && btl_act_state == kActSummon; i++) frame([] { btl_act_tick(); });
    EXPECT_EQ(btl_act_state, kActDone) << "placed, then the action's end";
    EXPECT_TRUE(btl_in_view(plat::rd_i32(called, CHR::OFF_CELL_X), plat::rd_i32(called, CHR::OFF_CELL_Y)));
}

// The automatic side aims at its target's cell, else at the range cell that reaches it.
TEST_F(Act, TheAimAtATarget) {
    uint8_t* enemy = unit_at(8, 3, 2, 30);
    uint8_t* a = unit_at(7, 3);
    btl_act_begin_fresh(enemy);
    EXPECT_EQ(btl_aim_for_target(unit_id(a)), btl_cell(7, 3));
    EXPECT_EQ(btl_aim_for_target(-5), -1) << "no such unit";
    plat::wr_i32(a, CHR::OFF_CELL_X, 12);
    btl_occupancy_build();
    EXPECT_EQ(btl_aim_for_target(unit_id(a)), -1) << "out of reach";
}

// An automatic unit whose aim and target both name nothing ends its action instead of striking nowhere.
TEST_F(Act, AnAimAndATargetOfNothingEndTheAction) {
    uint8_t* enemy = unit_at(8, 3, 2, 30);
    btl_act_begin_fresh(enemy);
    btl_act_goto_execute(-1, -1);
    EXPECT_EQ(btl_act_state, kActDone);
    EXPECT_EQ(btl_log_used(), false) << "nothing was executed";
    ASSERT_TRUE(act_to_end());
    EXPECT_EQ(state(enemy), CHR::STATE_ACTED);
}

} // namespace
} // namespace turn_test
