// Courage actions bought on the field as a player does: the command bar's button opens the window, a board is
// clicked, the action carried out on the field with its own command bar, and its price taken.
#include "../turn/turn_world.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/courage/yuki.hpp"
#include "call_record.hpp"
#include "castle_rooms.hpp"
#include "data/field/unit_hold.hpp"
#include "gfx/hit_area.hpp"
#include "ui/toolkit/yesno.hpp"

namespace courage_flow_test {
namespace {

using namespace turn_test;

class CourageFlow : public TurnWorld {
protected:
    void field_with_courage(int32_t points) {
        new_field();
        castle_rooms_set(1, 5);
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, static_cast<uint32_t>(points));
    }
    static int32_t points() { return plat::rd_i32(sys_para, SP::OFF_COURAGE_POINTS); }
    // The command bar's courage button, then the action's board.
    void buy(int32_t action) {
        press_command(15);
        ASSERT_EQ(btl_player_state, kPlayerCommandMenu);
        frame();
        ASSERT_NE(yuki_waku, nullptr);
        const YUKI_ACTION& a = yuki_actions[action];
        click(yuki_waku->x + a.x + 128, yuki_waku->y + a.y + 48);
    }
};

// With two rooms of type 5 acting again costs two points: an acted member stands again.
TEST_F(CourageFlow, ActingAgainCostsTwoWithTwoRooms) {
    field_with_courage(3);
    castle_rooms_set(5, 2);
    uint8_t* hero = hero_at(3, 3);
    plat::wr_u32(hero, CHR::OFF_STATE, CHR::STATE_ACTED);
    enter_field();
    buy(kYukiActAgain);
    EXPECT_EQ(yuki_waku, nullptr) << "the window gives way to the field";
    ASSERT_NE(comk_bar.hit, nullptr);
    click_cell(3, 3);
    ASSERT_TRUE(run_until(resting));
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_STATE), CHR::STATE_STANDING);
    EXPECT_EQ(points(), 1);
    EXPECT_TRUE(btl_grid_win_input_is_on());
}

// A member that has not acted cannot act again: nothing is paid; the back button closes.
TEST_F(CourageFlow, ActingAgainNeedsAnActedMember) {
    field_with_courage(3);
    castle_rooms_set(5, 1);
    uint8_t* hero = hero_at(3, 3);
    enter_field();
    buy(kYukiActAgain);
    click_cell(3, 3);
    EXPECT_EQ(btl_player_state, kPlayerCommandMenu);
    press_command(47);
    ASSERT_TRUE(run_until(resting));
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_STATE), CHR::STATE_STANDING);
    EXPECT_EQ(points(), 3);
}

// A member moved to a free cell for three points; taking the move back gives them back.
TEST_F(CourageFlow, MovingAMemberAndTakingItBack) {
    field_with_courage(3);
    castle_rooms_set(6, 1);
    uint8_t* hero = hero_at(3, 3);
    enter_field();
    buy(kYukiMoveUnit);
    click_cell(3, 3);
    click_cell(6, 1);
    ASSERT_TRUE(run_until(resting));
    EXPECT_EQ(btl_unit::cell(hero), btl_cell(6, 1));
    EXPECT_EQ(points(), 0);
    ASSERT_TRUE(chr_hold_active());
    press_command(12);
    EXPECT_EQ(btl_unit::cell(hero), btl_cell(3, 3));
    EXPECT_EQ(points(), 3);
}

// The power charge asks first; a yes starts three bonus turns for three points.
TEST_F(CourageFlow, ThePowerCharge) {
    field_with_courage(4);
    castle_rooms_set(8, 1);
    hero_at(3, 3);
    enter_field();
    buy(kYukiPowerCharge);
    frame();
    ASSERT_NE(yesno_window, nullptr);
    hit_select_by_value(yesno_window->hit, 0);
    frame(KEY_ENTER);
    ASSERT_TRUE(run_until(resting));
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_BONUS_TURNS), 3u);
    EXPECT_EQ(points(), 1);
}

// The strike on two rows from the pointed cell's row: every enemy there loses HP, the others none; two points.
TEST_F(CourageFlow, TheStrikeOnTwoRows) {
    field_with_courage(3);
    castle_rooms_set(9, 2);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 10);
    for (int32_t id : {392, 394}) sys_para[SP::OFF_EVENT_SEEN + id] = 1; // the level's own notices read
    hero_at(3, 6);
    uint8_t* near = enemy_at(9, 2);
    uint8_t* below = enemy_at(11, 3);
    uint8_t* away = enemy_at(10, 5);
    enter_field();
    buy(kYukiStrike1 + 1);
    EXPECT_EQ(btl_overlay.band_rows, 2);
    click_cell(2, 2);
    ASSERT_TRUE(run_until(resting));
    EXPECT_LT(plat::rd_i64(near, CHR::OFF_HP), 200);
    EXPECT_LT(plat::rd_i64(below, CHR::OFF_HP), 200);
    EXPECT_EQ(plat::rd_i64(away, CHR::OFF_HP), 200);
    EXPECT_EQ(points(), 1);
}

// An advance of three columns goes to the walk with its count; the walk pays a point a column itself.
TEST_F(CourageFlow, AnAdvanceOfThreeColumns) {
    field_with_courage(3);
    castle_rooms_set(7, 2);
    hero_at(3, 3);
    enter_field();
    buy(kYukiAdvance1 + 2);
    frame();
    ASSERT_NE(yesno_window, nullptr) << "the advance asks first";
    hit_select_by_value(yesno_window->hit, 0);
    frame(KEY_ENTER);
    ASSERT_TRUE(run_until([] { return btl_phase == kPhaseWalkPrep || btl_phase == kPhaseWalk; }, 5));
    EXPECT_EQ(btl_advance_count, 3);
    EXPECT_EQ(points(), 3);
    EXPECT_EQ(yuki_waku, nullptr);
}

} // namespace
} // namespace courage_flow_test
