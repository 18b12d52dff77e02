// The equipment page: the rows a character's layout lists and what they show, the drag from the list onto a row,
// the refused drop, a slot whose item is gone.
#include <gtest/gtest.h>

#include "data/rules/rule_switches.hpp"
#include "equ_fixture.hpp"

namespace {

using namespace equ_test;

class EquPage : public EquWorld {};

TEST_F(EquPage, AHumanOnNormalDifficultyGetsTheRowsOfItsLayoutAndADraggedSwordIsWornInSlotZero) {
    plat::wr_u32(hero, CHR::OFF_EQUIPSET_CUR, 2); // the current set, not set 0
    const uint32_t sword = bag_add(kSword);
    ASSERT_NE(sword, 0u);
    equ_win_open_soubi(hero);
    ASSERT_TRUE(equ_win_is_open());
    EXPECT_EQ(listed_rows(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(listed_items(), std::vector<int32_t>{kSword});
    const EQU_ROW_VIEW weapon = equ_row_view(5, hero);
    EXPECT_STREQ(weapon.text, "　武器：未装備");
    EXPECT_EQ(weapon.r, 128);

    drag(list_x(), list_y(0), row_x(5), row_y(5));
    EXPECT_EQ(slot(hero, 0), sword);
    EXPECT_EQ(plat::rd_u32(hero, CHR::equip_slot(0, 0)), 0u);
    EXPECT_EQ(wearer(sword), plat::rd_u16(hero, CHR::OFF_UNIT_ID));
    EXPECT_EQ(equ_win.drag, kEquDragNone);
    EXPECT_FALSE(hit_suspended);
    EXPECT_FALSE(ita.on);
    const EQU_ROW_VIEW worn = equ_row_view(5, hero);
    EXPECT_EQ(std::string(worn.text), std::string(item_name(kSword)));
    EXPECT_EQ(worn.g, 255);
    EXPECT_TRUE(listed_items().empty()); // the worn sword left the list
}

class EquPageSound : public EquSound {};

TEST_F(EquPageSound, AShieldDroppedOnTheHelmetRowChangesNothingAndIsLetGo) {
    const uint32_t shield = bag_add(kShield);
    equ_win_open_soubi(hero);
    click_at(row_x(7), row_y(7)); // the shield row: the list shows shields
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    ASSERT_EQ(equ_soubi.category, 2);
    ASSERT_EQ(listed_items(), std::vector<int32_t>{kShield});

    press_at(list_x(), list_y(0));
    EXPECT_EQ(heard(), "SEID_TORU");
    ASSERT_EQ(equ_win.drag, kEquDragListItem);
    EXPECT_TRUE(hit_suspended);
    point(row_x(8), row_y(8));
    frame();
    EXPECT_FALSE(equ_row_accepts(8)); // darkened while dragging
    EXPECT_TRUE(equ_row_accepts(7));
    release_at(row_x(8), row_y(8));
    EXPECT_EQ(heard(), "SEID_HANASU");
    EXPECT_EQ(equ_win.drag, kEquDragDropped);
    for (uint32_t s = 0; s < CHR::EQUIP_SLOTS; s++) EXPECT_EQ(slot(hero, s), 0u) << s;
    EXPECT_EQ(wearer(shield), 0);

    frame(); // the next frame puts the label and the boards away
    EXPECT_EQ(equ_win.drag, kEquDragNone);
    EXPECT_FALSE(ita.on);
    EXPECT_FALSE(hit_suspended);
    EXPECT_EQ(equ_view.drop, nullptr);
    EXPECT_EQ(heard(), "");
}

} // namespace
