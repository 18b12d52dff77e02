// A whole turn as a player plays it on the field: the hero chosen and striking the enemy beside him, the turn
// ended from the command bar, the enemy's turn with its own blow, the allies' turn starting again; the same with
// the enemies moving first; the same run twice gives the same save; and the turn hooks of the units at home run
// as the turns pass, a dispatch whose turns run out coming home at the allies' turn.
#include <map>
#include <string>

#include "battle/rules/btl_playback.hpp"
#include "battle/scene/btl_effect.hpp"
#include "call_record.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/para_dat.hpp"
#include "data/sys_para_layout.hpp"
#include "quest/haken_party.hpp"
#include "quest/screens/haken_banner.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "turn_world.hpp"
#include "ui/message/serifu.hpp"

namespace turn_test {
namespace {

class TurnRun : public TurnWorld {
protected:
    void SetUp() override {
        TurnWorld::SetUp();
        // The numbers the actions show, by unit: what the rules made of each blow.
        shown_damage().clear();
        btl_eff_seen = [](const char* line) {
            int id = 0;
            long long value = 0;
            if (std::sscanf(line, "btl_popup_hp_damage %d %lld", &id, &value) == 2) shown_damage()[id] += value;
            if (std::sscanf(line, "btl_popup_hp_heal %d %lld", &id, &value) == 2) shown_damage()[id] -= value;
        };
    }
    void TearDown() override {
        btl_eff_seen = nullptr;
        TurnWorld::TearDown();
    }
    static std::map<int32_t, int64_t>& shown_damage() {
        static std::map<int32_t, int64_t> m;
        return m;
    }

    // The run of the scripted turn: the hero at (4, 3) strikes the enemy at (5, 3), then ends the turn.
    void hero_strikes_and_ends_the_turn(uint8_t* hero, uint8_t* enemy) {
        enter_field();
        if (HasFatalFailure()) return;
        point(cell_x(4), cell_y(3));
        frame();
        EXPECT_EQ(btl_hover_unit, unit_id(hero)) << "the pointer on the hero shows his panel";
        click_cell(4, 3);
        ASSERT_EQ(btl_player_state, kPlayerUnit) << "the hero chosen";
        EXPECT_EQ(btl_actor, unit_id(hero));
        point(cell_x(5), cell_y(3));
        frame();
        ASSERT_EQ(btl_hover_options.count, 1) << "the enemy's cell offers the blow alone";
        EXPECT_EQ(btl_hover_options.codes[0], static_cast<int32_t>(kActAttack));
        EXPECT_EQ(btl_act_sel.count, 1) << "the action button shows";
        click_cell(5, 3);
        EXPECT_EQ(btl_act_target, unit_id(enemy));
        ASSERT_TRUE(run_until(resting));
        EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_STATE), CHR::STATE_ACTED) << "the hero has acted";
        watched = unit_id(enemy);
        end_turn();
    }
};

TEST_F(TurnRun, AWholeTurnOfThePlayerAndTheEnemy) {
    new_field();
    uint8_t* hero = hero_at(4, 3);
    uint8_t* enemy = enemy_at(5, 3);
    const int64_t hero_hp = plat::rd_i64(hero, CHR::OFF_HP), enemy_hp = plat::rd_i64(enemy, CHR::OFF_HP);
    hero_strikes_and_ends_the_turn(hero, enemy);
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 10, 11, 14, 15, 0}));
    // The enemies' banner, then the allies': each drawn until its 480 sixteenths are full, on the thirtieth frame.
    EXPECT_EQ(banner_frames, (std::map<int32_t, int>{{kPhaseEnemyTurn, 29}, {kPhaseAllyStart, 29}}));
    // The enemy's one action ran through to its end.
    ASSERT_FALSE(acts.empty());
    EXPECT_EQ(acts.front(), kActCommand);
    EXPECT_EQ(acts.back(), kActDone);
    EXPECT_EQ(std::count(acts.begin(), acts.end(), kActCommand), 1);
    // Each lost what the rules' blows showed, nothing more and nothing less; both blows struck.
    EXPECT_GT(shown_damage()[unit_id(enemy)], 0);
    EXPECT_GT(shown_damage()[unit_id(hero)], 0);
    EXPECT_EQ(plat::rd_i64(enemy, CHR::OFF_HP), enemy_hp - shown_damage()[unit_id(enemy)]);
    EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_HP), hero_hp - shown_damage()[unit_id(hero)]);
    // The allies' turn: both stand again, the turn has passed, the bars and the grid are the player's.
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_STATE), CHR::STATE_STANDING);
    EXPECT_EQ(plat::rd_u32(enemy, CHR::OFF_STATE), CHR::STATE_STANDING);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_TURNS_PASSED), 1u);
    EXPECT_TRUE(btl_grid_win_input_is_on());
    ASSERT_NE(comk_bar.hit, nullptr);
    EXPECT_EQ(comk_bar.hit->enabled, 1);
}

TEST_F(TurnRun, TheEnemiesMoveFirst) {
    new_field();
    hero_at(4, 3);
    uint8_t* enemy = enemy_at(5, 3);
    sys_para[SP::OFF_FIELD_PHASE5] = 1;
    watched = unit_id(enemy);
    frame(); // the field is entered
    ASSERT_TRUE(run_until(resting));
    frame();
    EXPECT_EQ(phases, (std::vector<int32_t>{5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(acts.back(), kActDone) << "the enemy acted";
    EXPECT_EQ(sys_para[SP::OFF_FIELD_PHASE5], 0) << "cleared once the allies' banner is over";
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_TURNS_PASSED), 0u) << "no allies' turn start on that turn";
}

// Two runs of the same turn from the same new game and seeds leave the same save block.
TEST_F(TurnRun, TheSameTurnTwiceGivesTheSameSave) {
    std::vector<uint8_t> blocks[2];
    for (std::vector<uint8_t>& block : blocks) {
        main_term();
        new_field();
        uint8_t* hero = hero_at(4, 3);
        uint8_t* enemy = enemy_at(5, 3);
        hero_strikes_and_ends_the_turn(hero, enemy);
        if (HasFatalFailure()) return;
        block.assign(game_para, game_para + SAVE::GAME_PARA_SIZE);
    }
    size_t first_difference = 0;
    while (first_difference < blocks[0].size() && blocks[0][first_difference] == blocks[1][first_difference])
        first_difference++;
    EXPECT_EQ(first_difference, blocks[0].size()) << "the blocks differ from byte " << first_difference;
}

// With a blow that sweeps the three cells beyond its aim, an enemy beside the hero (where no aim of it lands) and
// one two cells away in his line both strike him in their turn: each aims where the sweep covers him, the one beside
// him after a step back. Neither swings at air.
TEST_F(TurnRun, EnemiesWithASweepStrikeTheHeroBesideAndInLine) {
    constexpr int32_t kSweep = 2;
    for (const int32_t col : {5, 6}) {
        main_term();
        new_field();
        plat::wr_i32(md.record(para::TBL_SKILL, kBlow), SKL::OFF_AREA_KIND, kSweep);
        uint8_t* hero = hero_at(4, 3);
        uint8_t* enemy = enemy_at(col, 3);
        shown_damage().clear();
        watched = unit_id(enemy);
        acts.clear();
        enter_field();
        end_turn();
        if (HasFatalFailure()) return;
        EXPECT_EQ(acts.back(), kActDone) << "the enemy at column " << col << " acted";
        EXPECT_GT(shown_damage()[unit_id(hero)], 0) << "the enemy at column " << col << " struck the hero";
        EXPECT_LT(plat::rd_i64(hero, CHR::OFF_HP), 300) << col;
    }
}

// The same with the demo's own data: its plain blow and the home field's little slime (ちびぷる) beside the hero,
// as the player meets them on the first day.
TEST_F(TurnRun, TheDemosSlimeBesideTheHeroStrikesHim) {
    constexpr int32_t kLittleSlime = 615;
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    new_field();
    uint8_t* hero = hero_at(4, 3);
    uint8_t* slime = BattleUnit(kLittleSlime).side(2).cell(5, 3).skill(kBlow).skills({kBlow}).automatic().make();
    plain_values(slime, 200, 10);
    watched = unit_id(slime);
    enter_field();
    end_turn();
    if (HasFatalFailure()) return;
    EXPECT_EQ(acts.back(), kActDone);
    EXPECT_GT(shown_damage()[unit_id(hero)], 0);
    EXPECT_LT(plat::rd_i64(hero, CHR::OFF_HP), 300);
    para_dat_unbind();
}

// A unit at home put into a job's training (3 points, one a turn) leaves the training after the third turn, with
// the job's first level; meanwhile the hero's turns on the map are counted.
TEST_F(TurnRun, TheTurnsPassForTheUnitsAtHome) {
    md.kind_of(1, "せんし").cls(10).curve({40, 0, 20}).base({30, 5, 10});
    md.kind_of(512, "せんし").curve({100, 0, 80});
    ASSERT_TRUE(md.bind());
    new_field();
    uint8_t* hero = hero_at(4, 3);
    uint8_t* trainee = UnitSpec(1).level(10).make();
    job_sel = 512;
    job_change(trainee);
    ASSERT_EQ(plat::rd_u32(trainee, CHR::OFF_STATE), CHR::STATE_TRAINING);
    enter_field();
    for (int turn = 1; turn <= 3; turn++) {
        end_turn();
        if (HasFatalFailure()) return;
        EXPECT_EQ(plat::rd_u32(trainee, CHR::OFF_STATE), turn < 3 ? CHR::STATE_TRAINING : CHR::STATE_READY) << turn;
        EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_TURN_COUNT), turn) << turn;
    }
    EXPECT_EQ(job_level(trainee, 512), 1);
    EXPECT_EQ(plat::rd_i32(trainee, CHR::OFF_JOB), 512);
}

// A dispatch of one turn comes home once the turn the player ends has passed: its return banner opens at the
// allies' turn, with no other screen visited in between.
TEST_F(TurnRun, ADispatchComesHomeWhenItsTurnsRunOut) {
    md.kind_of(1, "せんし").cls(10).curve({40, 0, 20}).base({30, 5, 10});
    ASSERT_TRUE(md.bind());
    new_field();
    hero_at(4, 3);
    const int32_t member = unit_id(UnitSpec(1).level(10).make());
    uint8_t* map = tizu_alloc();
    ASSERT_NE(map, nullptr);
    const int32_t id = plat::rd_i32(map, TIZU::OFF_ID);
    map[TIZU::OFF_TURN_LIMIT] = 20;
    plat::wr_i32(map, TIZU::OFF_PARTY_SIZE, 1);
    plat::wr_i32(map, TIZU::OFF_PARTY, member);
    haken_start(id);
    plat::wr_i32(map, TIZU::OFF_LENGTH, 5); // five minutes: one turn, one advance
    enter_field();
    ASSERT_EQ(plat::rd_i32(map, TIZU::OFF_STATUS), TIZU::ST_HAKEN) << "not back before its turn has passed";
    press_command(13);
    ASSERT_TRUE(run_until([] { return btl_phase != kPhasePlayer; }, 10));
    ASSERT_TRUE(
        run_until([] { return btl_phase == kPhasePlayer && (resting() || btl_player_state == kPlayerDispatchBack); }));
    frame();
    EXPECT_EQ(btl_player_state, kPlayerDispatchBack);
    EXPECT_NE(haken_banner_win, nullptr);
    // Its balloons read: the banner goes and the field reads input again.
    ASSERT_TRUE(run_until([] {
        if (serifu_active()) serifu_close();
        return resting();
    }));
    EXPECT_EQ(haken_banner_win, nullptr);
}

} // namespace
} // namespace turn_test
