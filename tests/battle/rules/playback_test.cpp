// The playback of an action, frame by frame: what it shows in which order, what it pays, the commit and the
// after-step, defeats with their rewards and drops, calls and second counters, bonus skills and level-ups, and the
// castle strike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/scene/btl_scene_play.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "play_world.hpp"
#include "random_script.hpp"

namespace {

constexpr uint32_t kPendingExp = 3200, kPendingPoolExp = 2333416, kLifetimeExp = 3032;

using Playback = PlayWorld;

// A headless battle step: the first population of a new game, then one party attack on the nearest enemy, played
// back until the playback reports the end.
TEST_F(Playback, ABattleStepFromTheFirstPopulation) {
    home_strip_kinds();
    stand_in_script().game_rand = {0, 1, 2};
    {
        RandomScript script;
        btl_spawn_initial();
    }
    // The enemy at (6, 3) of the golden first population, worth 40 experience and 7 gold, with 30 HP.
    uint8_t* enemy = chr_get_by_id(btl_cell_enemy(btl_cell(6, 3)));
    ASSERT_NE(enemy, nullptr);
    plat::wr_i64(enemy, CHR::OFF_HP, 30);
    plat::wr_i64(enemy, CHR::OFF_STAGE_EXP, 40);
    plat::wr_i64(enemy, CHR::OFF_STAGE_GOLD, 7);
    action(1).effect(1).area(5);
    uint8_t* hero = BattleUnit(8).cell(5, 3).stat(2, 200).stat(18, 100).skill(1).make();
    btl_actor = unit_id(hero);
    btl_act_aim = btl_cell(6, 3);
    stand_in_calls().clear();

    RandomScript script;
    // Resolution: the two passive searches. Commit: hit, guard, block, critical, spell critical, the amount, the
    // extra effect. From the table: evasion, landing; the drop roll (none at 99).
    script.rnd({7, 7, 10, 99, 99, 99, 99, 3, 99}).table({50, 50, 99});
    btl_exec_actor();
    ASSERT_EQ(btl_play_state, kPlayStart);
    std::vector<int32_t> path;
    int64_t pending = -1;
    for (int32_t f = 0; f < 100; f++) {
        if (path.empty() || path.back() != btl_play_state) path.push_back(btl_play_state);
        if (btl_play_state == kPlayDefeatsWait && pending < 0) pending = plat::rd_i64(hero, kPendingExp);
        if (btl_playback_update()) break;
    }
    EXPECT_EQ(path, (std::vector<int32_t>{kPlayStart, kPlayPay, kPlayCommit, kPlayCommitWait, kPlayDefeats,
                                          kPlayDefeatsWait, kPlayLevelUp, kPlayEnd}));
    // A plain attack shows no start effect: only its sound; then the number, the gauge, the flash, the enemy's
    // hit sound; the forced end of the pop-ups; the fall.
    const int64_t dealt = 94 + 3 % 6; // attack 200 / 2 against no defence: from 100 - 100 / 16 up to 100
    EXPECT_EQ(shown({{enemy, "E"}}),
              (std::vector<std::string>{"se_play 92", "btl_popup_hp_damage E " + std::to_string(dealt),
                                        "btl_eff_bar_mp E -30", "btl_eff_start_kind19 E", "se_play 95",
                                        "btl_popup_idle", "btl_eff_start 6 E"}));
    EXPECT_EQ(pending, 40) << "the defeated enemy's experience waits for its killer";
    EXPECT_EQ(plat::rd_i64(hero, kLifetimeExp), 40);
    EXPECT_EQ(plat::rd_i64(sys_para, kTallies + 8 * static_cast<uint32_t>(plat::rd_i32(enemy, CHR::OFF_BASE_KIND))), 1);
    EXPECT_EQ(btl_damage_count, 1);
    EXPECT_EQ(script.rnd_left() + script.table_left(), 0u);
}

} // namespace
