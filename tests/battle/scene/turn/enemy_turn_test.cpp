// The enemies' turn and the start of the allies': aura drains, the enemies' regeneration, countdown units going
// off, units a status stops, the order in which enemies act, and the turn limits of stages and defence battles.
#include "act_world.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"

namespace turn_test {
namespace {

class EnemyTurn : public ActWorld {
protected:
    static void level(int64_t v) { plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, v); }
    // Frames of a phase handler until the phase changes (at most `limit`).
    void run(void (*handler)(), int limit = 300) {
        const int32_t phase = btl_phase;
        for (int i = 0; i < limit && btl_phase == phase; i++) frame(handler);
    }
    static uint8_t* enemy_at(int32_t col, int32_t row, int32_t kind = 30) {
        uint8_t* e = unit_at(col, row, 2, kind);
        btl_occupancy_build();
        return e;
    }
};

// The drains of the aura enemies take HP down to 1 at the least and MP down to 0.
TEST_F(EnemyTurn, TheAuraDrainsStopAtOneHp) {
    level(50);
    enemy_at(12, 1, 689); // HP: the adventure level each
    enemy_at(12, 2, 690); // MP: 10 each
    uint8_t* strong = unit_at(2, 1);
    uint8_t* weak = unit_at(2, 2);
    uint8_t* last = unit_at(2, 3);
    plat::wr_i64(weak, CHR::OFF_HP, 30);
    plat::wr_i64(weak, CHR::OFF_MP, 5);
    plat::wr_i64(last, CHR::OFF_HP, 1);
    btl_phase = kPhaseEnemyTurn;
    btl_phase_step = 0;
    frame(btl_enemy_turn);
    EXPECT_EQ(hp(strong), 250);
    EXPECT_EQ(plat::rd_i64(strong, CHR::OFF_MP), 30);
    EXPECT_EQ(hp(weak), 1);
    EXPECT_EQ(plat::rd_i64(weak, CHR::OFF_MP), 0);
    EXPECT_EQ(hp(last), 1);
    EXPECT_EQ(calls("se_play 54"), 1);
    EXPECT_EQ(calls("btl_eff_start 8 " + std::to_string(unit_id(strong))), 1);
    run(btl_enemy_turn);
    EXPECT_EQ(btl_phase, kPhaseEnemiesAct);
    EXPECT_EQ(btl_enemy_bomb_check, 1);
}

// When the enemies move first, their turn starts at its banner: no drains.
TEST_F(EnemyTurn, TheEnemiesMovingFirstDrainNothing) {
    level(50);
    enemy_at(12, 1, 689);
    uint8_t* u = unit_at(2, 1);
    sys_para[SP::OFF_FIELD_PHASE5] = 1;
    btl_phase = kPhaseEnemyFirstTurn;
    btl_side_turn_prep();
    EXPECT_EQ(btl_phase_step, 100);
    run(btl_enemy_turn);
    EXPECT_EQ(btl_phase, kPhaseEnemyFirstAct);
    EXPECT_EQ(hp(u), 300);
}

// Enemies regain what their values say (ability 958: a tenth of the maximum), or lose it (status 35: its level);
// one sound for the whole pass, a gain's first.
TEST_F(EnemyTurn, EnemiesRegenerate) {
    BattleUnit healer(30);
    healer.side(2).cell(10, 2).specials({958}).stat(0, 300);
    uint8_t* h = healer.make();
    plat::wr_i64(h, CHR::OFF_HP, 100);
    uint8_t* sick = BattleUnit(30).side(2).cell(11, 2).level(7).status(kStatusPoison).make();
    btl_occupancy_build();
    btl_phase = kPhaseEnemyTurn;
    btl_phase_step = 200;
    frame(btl_enemy_turn);
    EXPECT_EQ(hp(h), 130);
    EXPECT_EQ(hp(sick), 93);
    EXPECT_EQ(calls("btl_eff_start 35 " + std::to_string(unit_id(h))), 1);
    EXPECT_EQ(calls("btl_popup_status10 " + std::to_string(unit_id(sick)) + " 406"), 1);
    EXPECT_EQ(calls("se_play 57"), 1);
    EXPECT_EQ(calls("se_play 54"), 0);
    EXPECT_EQ(btl_phase_step, 210) << "the effects are waited for";
}

// Countdown units whose count is due (also one past its end) go off before any enemy acts: the reserve counter
// and every member lose five times their level; below 0 the day ends.
TEST_F(EnemyTurn, CountdownUnitsGoOffFirst) {
    uint8_t* member = unit_at(2, 2);
    uint8_t* past = BattleUnit(30).side(5).cell(9, 1).level(4).make();
    plat::wr_i64(past, CHR::OFF_BOMB_COUNTDOWN, 3);
    plat::wr_i64(past, CHR::OFF_COUNTDOWN_TURNS, 5);
    uint8_t* later = BattleUnit(30).side(5).cell(9, 2).level(50).make();
    plat::wr_i64(later, CHR::OFF_BOMB_COUNTDOWN, 9);
    plat::wr_i64(later, CHR::OFF_COUNTDOWN_TURNS, 5);
    plat::wr_i64(sys_para, SP::OFF_RATED_POINTS, 10);
    btl_bomb_total = 0;
    btl_phase = kPhaseEnemiesAct;
    btl_player_state = 0;
    btl_enemy_bomb_check = 1;
    run(btl_units_act);
    EXPECT_EQ(btl_phase, kPhaseDayEnd) << "10 - 20 left the reserve below 0";
    EXPECT_EQ(btl_bomb_total, 4);
    EXPECT_EQ(hp(member), 280);
    EXPECT_EQ(calls("btl_eff_start 6 " + std::to_string(unit_id(past))), 1);
    EXPECT_EQ(calls("btl_eff_start 6 " + std::to_string(unit_id(later))), 0);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_RATED_POINTS), -10);
}

// A unit a status stops (the one nearest to the party, chosen again each frame): without abilities it loses its
// action; ability 984 gives it one countdown of its status (freed, it acts), ability 985 two.
TEST_F(EnemyTurn, UnitsAStatusStops) {
    const struct {
        const char* what;
        int32_t ability, sleep_turns;
        bool acts; // picked to act after its passes
        int32_t passes;
    } cases[] = {
        {"no ability", 0, 1, false, 0},          {"984, freed by one countdown", 984, 1, true, 1},
        {"984, still asleep", 984, 2, false, 2}, {"985, freed by the second", 985, 2, true, 2},
        {"985, still asleep", 985, 3, false, 3},
    };
    for (const auto& c : cases) {
        battle_world_clear();
        BattleUnit b(30);
        b.side(2).cell(10, 3).status(kStatusSleep, c.sleep_turns).automatic();
        if (c.ability) b.specials({c.ability});
        uint8_t* e = b.make();
        unit_at(8, 3);
        btl_occupancy_build();
        btl_phase = kPhaseEnemiesAct;
        btl_player_state = 0;
        btl_enemy_bomb_check = 0;
        for (int i = 0; i < 5 && btl_player_state == 0 && btl_phase == kPhaseEnemiesAct; i++) frame(btl_units_act);
        EXPECT_EQ(btl_player_state == 10, c.acts) << c.what;
        EXPECT_EQ(btl_sel_unit, c.acts ? unit_id(e) : -1) << c.what;
        EXPECT_EQ(state(e), c.acts ? CHR::STATE_STANDING : CHR::STATE_ACTED) << c.what << ": acts, or lost its action";
        EXPECT_EQ(plat::rd_u16(e, CHR::OFF_EXTRA_TURNS), c.passes) << c.what;
        EXPECT_EQ(calls("btl_eff_start 30 " + std::to_string(unit_id(e))), c.acts && c.ability ? 1 : 0) << c.what;
    }
}

// The enemy whose farthest party member is nearest acts first.
TEST_F(EnemyTurn, TheEnemyNearestToTheWholePartyActsFirst) {
    unit_at(2, 3);
    unit_at(2, 5);
    enemy_at(8, 3);                 // farthest member 8 cells away
    uint8_t* near = enemy_at(5, 4); // 4
    enemy_at(12, 4);                // 11
    EXPECT_EQ(btl_enemy_pick_first(), unit_id(near));
    btl_phase = kPhaseEnemiesAct;
    btl_player_state = 0;
    frame(btl_units_act);
    EXPECT_EQ(btl_sel_unit, unit_id(near));
    EXPECT_EQ(btl_player_state, 10);
}

// With no party member in reach the enemies are scanned column by column, each column from a row the runtime
// library's generator draws.
TEST_F(EnemyTurn, TheColumnScanStartsAtARowOfTheRuntimeGenerator) {
    uint8_t* upper = enemy_at(10, 1);
    uint8_t* lower = enemy_at(10, 5);
    EXPECT_EQ(btl_enemy_pick_first(), -1);
    for (const auto& [draw, first] : {std::pair<int, uint8_t*>{3, lower}, {0, upper}, {13, upper}, {6, upper}}) {
        btl_phase = kPhaseEnemiesAct;
        btl_player_state = 0;
        RandomScript script;
        // Columns 0-9 draw first.
        script.crt({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, draw});
        frame(btl_units_act);
        EXPECT_EQ(btl_sel_unit, unit_id(first)) << draw;
    }
    // Nobody left to act: the phase moves on.
    plat::wr_u32(upper, CHR::OFF_STATE, CHR::STATE_ACTED);
    plat::wr_u32(lower, CHR::OFF_STATE, CHR::STATE_ACTED);
    btl_phase = kPhaseEnemiesAct;
    btl_player_state = 0;
    frame(btl_units_act);
    frame(btl_units_act);
    EXPECT_EQ(btl_phase, kPhaseRoundEnd);
}

// At the allies' turn start a stage at its turn limit has failed, a defence battle at its own limit is over.
TEST_F(EnemyTurn, TurnLimits) {
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    plat::wr_i64(sys_para, SP::OFF_TURN_COUNTER, 5);
    plat::wr_i64(sys_para, SP::OFF_TURN_LIMIT, 5);
    btl_phase = kPhaseAllyStart;
    btl_phase_step = 0;
    frame(btl_ally_turn_start);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG), 10u);
    frame(btl_ally_turn_start);
    EXPECT_EQ(btl_phase, kPhaseResultPrep);
    // A defence battle.
    world_clear();
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 1);
    plat::wr_i64(sys_para, SP::OFF_TURN_COUNTER, 7);
    plat::wr_i64(sys_para, SP::OFF_TURN_LIMIT, 6);
    btl_phase = kPhaseAllyStart;
    btl_phase_step = 0;
    frame(btl_ally_turn_start);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEFENCE_FLAG), 10u);
    EXPECT_EQ(btl_phase, kPhaseBoueiResultPrep);
}

} // namespace
} // namespace turn_test
