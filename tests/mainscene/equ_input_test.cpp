// The equipment page's input: the drop boards of each drag, drops on boards and rows, moving skills, the click
// toggles, scrolling and the bars.
#include <gtest/gtest.h>

#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "equ_fixture.hpp"
#include "ui/toolkit/list_bar.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

using namespace equ_test;

class EquInput : public EquWorld {
protected:
    static std::vector<int32_t> boards(int32_t drag, int32_t origin) {
        int32_t out[5] = {};
        const int32_t n = equ_drop_boards(drag, origin, out);
        return std::vector<int32_t>(out, out + n);
    }
};

TEST_F(EquInput, EachDragGetsItsBoards) {
    struct Case {
        const char* what;
        int32_t mode, drag, origin, forge;
        bool shop, synth, sep;
        std::vector<int32_t> boards;
    };
    const std::vector<int32_t> none;
    const Case cases[] = {
        {"a skill from a skill row", kEquModeSkills, 7, 2, 0, true, true, true, {kBoardRemove}},
        {"a skill from the list", kEquModeSkills, 6, -1, 0, true, true, true, none},
        {"a tool from the list, without rooms", kEquModeTools, 3, -1, 0, false, false, false, {kBoardSell, kBoardUse}},
        {"an item from a row in the tools list",
         kEquModeTools,
         4,
         1,
         0,
         false,
         false,
         false,
         {kBoardRemove, kBoardSell}},
        {"an item from the list", kEquModeItems, 3, -1, 0, true, true, true, {kBoardSell, kBoardForge, kBoardSeparate}},
        {"an item from the list, only the synthesis room", kEquModeItems, 3, -1, 0, false, true, false, {kBoardForge}},
        {"an item from the list, no room", kEquModeItems, 3, -1, 0, false, false, false, none},
        {"an item from a row", kEquModeItems, 4, 1, 0, true, false, true, {kBoardRemove, kBoardSell, kBoardSeparate}},
        {"an item from a row while strengthening", kEquModeItems, 4, 1, 1, true, true, true, {kBoardRemove}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        castle(c.shop, c.synth, c.sep);
        equ_soubi.mode = c.mode;
        equ_win.forge_mode = c.forge;
        EXPECT_EQ(boards(c.drag, c.origin), c.boards);
    }
    equ_win.forge_mode = 0;
}

TEST_F(EquInput, StrengthenAndSeparateBoardsAreGreyAndInertForAccessories) {
    castle(true, true, true);
    bag_add(kRing);
    equ_win_open_soubi(hero);
    click_at(row_x(9), row_y(9));
    ASSERT_EQ(equ_soubi.category, 4);
    press_at(list_x(), list_y(0));
    ASSERT_EQ(equ_win.drag, kEquDragListItem);
    ASSERT_EQ(equ_view.board_count, 3);
    for (int32_t i = 0; i < 3; i++) {
        SCOPED_TRACE(equ_view.boards[i]);
        const bool grey = equ_view.boards[i] != kBoardSell;
        EXPECT_EQ(equ_view.drop->hit->items[i].enabled, grey ? 0 : 1);
        EXPECT_EQ(equ_view.board_spr[i]->r, grey ? 192 : 255);
    }
    // Let go over the strengthen board: it is no board, so the ring is let go.
    release_at(1080 + 40, 52 + 30);
    EXPECT_EQ(equ_win.drag, kEquDragDropped);
    EXPECT_EQ(stand_in_calls(), std::vector<std::string>{});
}

TEST_F(EquInput, ListItemsDroppedOnBoards) {
    castle(true, true, true);
    const uint32_t worn = bag_add(kSword);
    bag_add(kSword2);
    party_sel_unit = hero;
    soubi_equip_swap(worn, 0);
    equ_win_open_soubi(hero);
    // The sell board opens the sale dialog for the item; the dialog runs next frame.
    drag(list_x(), list_y(0), 1080 + 100, 5 + 20);
    EXPECT_EQ(equ_soubi_dialog, kEquDialogSale);
    EXPECT_EQ(equ_win.drag, kEquDragDialog);
    EXPECT_EQ(cur_item_handle, bag_handle_of_item(kSword2));
    EXPECT_EQ(equ_win_busy(), kEquDragDialog);
    EXPECT_FALSE(ita.on);
    frame(); // the question; cancelled, nothing is sold
    ASSERT_NE(yesno_window, nullptr);
    key_trg = KEY_CANCEL;
    frame();
    frame();
    EXPECT_EQ(equ_soubi_dialog, 0);
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_NE(bag_handle_resolve(bag_handle_of_item(kSword2)), nullptr);
    // The strengthen board makes the item the base and starts strengthen mode.
    drag(list_x(), list_y(0), 1080 + 40, 52 + 30);
    EXPECT_EQ(forge_sel_handle, bag_handle_of_item(kSword2));
    EXPECT_EQ(equ_win.forge_mode, 1);
    EXPECT_EQ(listed_rows(), (std::vector<int32_t>{23, 24, 25, 26, 27, 28, 29, 30, 31}));
    EXPECT_FALSE(hit_suspended);
}

TEST_F(EquInput, PanelRowsMoveAndTakeOff) {
    const uint32_t ring = bag_add(kRing), ring2 = bag_add(kRing), sword = bag_add(kSword);
    party_sel_unit = hero;
    soubi_equip_swap(ring, 4);
    soubi_equip_swap(ring2, 5);
    soubi_equip_swap(sword, 0);
    equ_win_open_soubi(hero);
    // An accessory moved onto another accessory row changes places with the one there.
    drag(row_x(9), row_y(9), row_x(10), row_y(10));
    EXPECT_EQ(slot(hero, 4), ring2);
    EXPECT_EQ(slot(hero, 5), ring);
    EXPECT_EQ(equ_soubi.category, 4);
    // The weapon dropped on the remove board comes off.
    drag(row_x(5), row_y(5), 818 + 50, 300);
    EXPECT_EQ(slot(hero, 0), 0u);
    EXPECT_EQ(wearer(sword), 0);
    EXPECT_FALSE(hit_suspended);
    // The remove-all button takes everything off.
    click_at(1023 + 10, 72 + 10);
    EXPECT_EQ(slot(hero, 4), 0u);
    EXPECT_EQ(slot(hero, 5), 0u);
}

TEST_F(EquInput, SkillsMoveBetweenRowsAndOffTheSet) {
    for (int32_t id : {48, 84}) {
        md.skill(id, "まほう", 1);
        plat::wr_u16(hero, CHR::OFF_SKILL_FLAGS + 4 * id + 2, CHR::SKF_LEARNED);
    }
    plat::wr_i32(hero, chr_skillset_entry_off(hero, 0), 48);
    equ_win_open_soubi(hero);
    // Picking skill row 0 switches the list to skills.
    drag(row_x(0), row_y(0), row_x(2), row_y(2));
    EXPECT_EQ(equ_soubi.mode, kEquModeSkills);
    EXPECT_EQ(plat::rd_i32(hero, chr_skillset_entry_off(hero, 0)), 0);
    EXPECT_EQ(plat::rd_i32(hero, chr_skillset_entry_off(hero, 2)), 48);
    // A skill from the list onto row 1.
    const int32_t at = equ_list[0].id == 84 ? 0 : 1;
    drag(list_x(), list_y(at), row_x(1), row_y(1));
    EXPECT_EQ(plat::rd_i32(hero, chr_skillset_entry_off(hero, 1)), 84);
    // Off the set over the remove board.
    drag(row_x(2), row_y(2), 818 + 50, 300);
    EXPECT_EQ(plat::rd_i32(hero, chr_skillset_entry_off(hero, 2)), 0);
    EXPECT_EQ(equ_win.drag, kEquDragNone);
}

TEST_F(EquInput, TheClickTogglesExcludeEachOther) {
    plat::wr_u32(sys_para, SP::OFF_CLICK_EQUIP, 1);
    castle(false, true, true);
    equ_win_open_soubi(hero);
    auto shown = [] {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < equ_view.buttons->hit->count; i++)
            ids.push_back(equ_view.buttons->hit->items[i].value1);
        return ids;
    };
    EXPECT_EQ(shown(), (std::vector<int32_t>{8, 10, 4}));
    click_at(1118 + 20, 588 + 10); // strengthen by click on
    EXPECT_EQ(shown(), (std::vector<int32_t>{9, 10, 4}));
    click_at(1118 + 20, 629 + 10); // separate by click on: strengthen goes off
    EXPECT_EQ(shown(), (std::vector<int32_t>{8, 11, 4}));
    EXPECT_EQ(equ_soubi.click_forge, 0);
    EXPECT_EQ(equ_soubi.click_sep, 1);
    click_at(1118 + 20, 629 + 10);
    EXPECT_EQ(shown(), (std::vector<int32_t>{8, 10, 4}));
}

TEST_F(EquInput, TheListScrollsByWheelArrowsTrackAndKnob) {
    for (int32_t id = 160; id < 190; id++) {
        md.item_of(id, "ぶき", 1, 1).bonus(2, static_cast<int16_t>(id));
        bag_add(id);
    }
    equ_win_open_soubi(hero);
    ASSERT_EQ(equ_soubi.length, 30);
    ASSERT_EQ(equ_soubi.visible, 19);
    point(1100, 300);
    key_hold = KEY_WHEEL_DOWN;
    frame();
    EXPECT_EQ(equ_soubi.first, 1);
    EXPECT_EQ(key_hold & KEY_WHEEL_DOWN, 0u);
    key_hold = KEY_WHEEL_UP;
    frame();
    key_hold = KEY_WHEEL_UP; // at the top already
    frame();
    EXPECT_EQ(equ_soubi.first, 0);
    // The down arrow below the track, held.
    point(1257 + 8, 176 + 357 + 20);
    key_rep = KEY_LBUTTON;
    frame();
    key_rep = 0;
    EXPECT_EQ(equ_soubi.first, 1);
    // The track far below the knob: the knob comes under the pointer.
    frame();
    point(1257 + 8, 176 + 350);
    press_at(1257 + 8, 176 + 350);
    key_hold = 0;
    EXPECT_EQ(equ_soubi.first, 11);
    EXPECT_EQ(equ_soubi.first_item[0], 11);
    // The knob dragged back to the top.
    frame();
    const LIST_BAR* bar = equ_view.bar;
    press_at(1257 + 8, bar->knob_ofs + 2);
    ASSERT_EQ(equ_win.drag, kEquDragKnob);
    point(1257 + 8, 100);
    frame();
    EXPECT_EQ(equ_soubi.first, 0);
    release_at(1257 + 8, 100);
    EXPECT_EQ(equ_win.drag, kEquDragNone);
    EXPECT_EQ(equ_soubi.first_item[0], 0);
}

TEST_F(EquInput, TheBarsFilterAndSortTheList) {
    md.item_of(kSword2, "ロングソード", 1, 2); // a mark of its own
    md.item_of(kRing, "リング", 5, 39);
    bag_add(kSword);
    bag_add(kSword2);
    md.kind_of(kHuman, "ヒーロー").weapon_groups({2});
    equ_win_open_soubi(hero);
    ASSERT_EQ(listed_items(), (std::vector<int32_t>{kSword2, kSword}));
    // The type mark 1 (the third mark cell of the weapons: 54, 2, 1).
    click_at(1088 + 14 * 2 + 5, 78 + 5);
    EXPECT_EQ(equ_soubi.type_filter[0], 1);
    EXPECT_EQ(listed_items(), std::vector<int32_t>{kSword});
    // Sort key 21 (the second cell of sort page 0) lists ids upwards.
    click_at(1088 + 5, 54 + 5);
    click_at(1108 + 16 + 5, 100 + 10);
    EXPECT_EQ(equ_soubi.sort_key[0], 21);
    // The arrow of the page shown refuses; the other turns the page.
    click_at(1088 + 5, 100 + 5);
    EXPECT_EQ(equ_soubi.sort_page, 0);
    click_at(1088 + 5, 117 + 5);
    EXPECT_EQ(equ_soubi.sort_page, 1);
    // The accessory category keeps its own filter and sort key.
    click_at(1088 + 36 * 4 + 5, 54 + 5);
    EXPECT_EQ(equ_soubi.category, 4);
    EXPECT_EQ(equ_soubi.type_filter[4], kEquTypeAll);
    EXPECT_EQ(equ_soubi.sort_key[4], kEquSortDefault);
    click_at(1088 + 5, 54 + 5);
    EXPECT_EQ(equ_soubi.type_filter[0], 1);
    EXPECT_EQ(equ_soubi.sort_key[0], 21);
}

} // namespace
