// The player phase as the player meets it on the field: the first notice of a new game, the withdraw selection that
// sends chosen members home, and the withdrawal of every member who has not acted yet.
#include "battle/scene/btl_effect.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "field_notices.hpp"
#include "gfx/hit_area.hpp"
#include "turn_world.hpp"
#include "ui/bars/command_bar.hpp"

namespace turn_test {
namespace {

class FieldFlows : public TurnWorld {
protected:
    // A companion deployed on the cell, standing.
    uint8_t* companion_at(int32_t col, int32_t row) {
        uint8_t* u = BattleUnit(kEnemyKind).cell(col, row).skill(kBlow).skills({kBlow}).make();
        plat::wr_u32(u, CHR::OFF_LIFT_MARK, 1);
        return u;
    }
    static bool deployed(const uint8_t* u) { return unit_list_has(deploy_list, unit_id(u)); }
    static bool listed(int32_t com_id) {
        for (int32_t i = 0; i < comk_bar.count; i++)
            if (comk_bar.list[i] == com_id) return true;
        return false;
    }
};

// A new game's field opens with the first notice in its balloon; a confirm reads it and the player's turn waits.
TEST_F(FieldFlows, TheFirstFrameOpensNotice386) {
    sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] = 0;
    new_field();
    notices_unseen({386});
    ASSERT_TRUE(run_until([] { return main_mode_cur == MAIN_MODE_FIELD && btl_phase == kPhasePlayer; }, 200));
    frame();
    EXPECT_EQ(btl_player_state, kPlayerNoticeWait) << "the first frame of the player's turn";
    EXPECT_NE(sys_para[SP::OFF_EVENT_SEEN + 386], 0);
    EXPECT_NE(serifu_active(), 0);
    EXPECT_EQ(hit_suspended, 1);
    for (int i = 0; i < 60; i++) frame();
    EXPECT_NE(serifu_active(), 0) << "the balloon waits for confirms";
    for (int i = 0; i < 30 && btl_player_state != kPlayerInput; i++) frame(i % 2 ? KEY_ENTER : 0);
    EXPECT_EQ(btl_player_state, kPlayerInput);
    EXPECT_EQ(hit_suspended, 0);
}

// The withdraw selection from the command bar: a click chooses a member, a second click would take the choice
// back; the selection's OK sends the chosen home (whole, at rest no more) and leaves the others where they stand.
TEST_F(FieldFlows, AChosenMemberIsWithdrawn) {
    new_field();
    uint8_t* hero = hero_at(3, 2);
    uint8_t* mate = companion_at(3, 4);
    plat::wr_i64(mate, CHR::OFF_HP, 5);
    enter_field();
    press_command(14);
    ASSERT_EQ(btl_player_state, kPlayerWithdraw);
    EXPECT_TRUE(listed(27) && listed(28)) << "the selection's own buttons";
    click_cell(3, 4);
    click_cell(3, 2);
    click_cell(3, 2); // chosen and taken back
    EXPECT_EQ(plat::rd_u32(mate, CHR::OFF_WORD_5192) & 2, 2u);
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_WORD_5192) & 2, 0u);
    press_command(27);
    ASSERT_TRUE(run_until(resting));
    EXPECT_FALSE(deployed(mate));
    EXPECT_EQ(plat::rd_u32(mate, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_i64(mate, CHR::OFF_HP), plat::rd_i64(mate, CHR::OFF_FINAL)) << "home whole";
    EXPECT_TRUE(deployed(hero));
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_WORD_5192), 0u);
    EXPECT_TRUE(listed(13)) << "the field's own command bar again";
    EXPECT_TRUE(btl_grid_win_input_is_on());
}

// Closing the selection sends nobody home; the withdrawal of all takes every member still able to act, not one who
// has acted.
TEST_F(FieldFlows, ClosingTheSelectionAndWithdrawingAll) {
    new_field();
    uint8_t* hero = hero_at(3, 2);
    uint8_t* mate = companion_at(3, 4);
    uint8_t* acted = companion_at(5, 4);
    plat::wr_u32(acted, CHR::OFF_STATE, CHR::STATE_ACTED);
    plat::wr_u32(hero, CHR::OFF_LIFT_MARK, 1);
    enter_field();
    press_command(14);
    click_cell(3, 4);
    frame(KEY_ESC);
    EXPECT_EQ(btl_player_state, kPlayerInput);
    EXPECT_EQ(plat::rd_u32(mate, CHR::OFF_WORD_5192), 0u) << "its choice goes with the selection";
    press_command(11);
    ASSERT_EQ(btl_player_state, kPlayerWithdrawAll);
    press_command(29);
    ASSERT_TRUE(run_until(resting));
    EXPECT_FALSE(deployed(hero));
    EXPECT_FALSE(deployed(mate));
    EXPECT_TRUE(deployed(acted)) << "it has acted this turn";
}

} // namespace
} // namespace turn_test
