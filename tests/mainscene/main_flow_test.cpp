// The road a player takes from a new game: the field with both bars, the camp menu from the system bar, a setting
// written at its click, back to the field, and a save into another book that leaves the current book as it was.
#include "main_scene_fixture.hpp"
#include "mainscene/camp_menu.hpp"
#include "mainscene/save_menu.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace main_test {
namespace {

using MainFlow = MainScene;

// The centre of row r of a menu window whose rows are 20 pixels high from its client origin.
int32_t row_y(const WAKU_WINDOW* w, int32_t r) {
    return w->y + w->margin_t + 20 * r + 10;
}

TEST_F(MainFlow, ANewGameTheCampMenuItsSettingsAndASaveIntoAnotherBook) {
    new_game(2);
    enter_scene();
    frame();
    // The field with its bars; it was left once (from nothing) before it was first entered.
    EXPECT_EQ(ingame_state, kInGameMain);
    EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    EXPECT_EQ(only({"btl_leave", "btl_enter"}), (std::vector<std::string>{"btl_leave", "btl_enter"}));
    ASSERT_NE(sysbar_win, nullptr);
    EXPECT_EQ(comk_bar.count, 8);

    // The system bar's first button: the field requests the camp menu, which is current on the next frame.
    point(sysbar_x(0), kSysbarY);
    frame(KEY_LBUTTON);
    EXPECT_EQ(main_mode_req, MAIN_MODE_MENU);
    EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    frame();
    EXPECT_EQ(main_mode_cur, MAIN_MODE_MENU);
    ASSERT_NE(etc_menu_win, nullptr);
    ASSERT_EQ(etc_menu_win->hit->count, 16);

    // "ゲーム設定" (row 13), then "戦闘行動高速化" (row 8 of the settings): on disk before the next frame.
    click(100, row_y(etc_menu_win, 13));
    EXPECT_EQ(etc_menu_entry, 52);
    EXPECT_EQ(etc_menu_state, kEtcSettings);
    ASSERT_NE(etc_sub_win, nullptr);
    EXPECT_EQ(sys_file_byte(OFF_SYS_SAVE_OPT_FAST_ACTIONS), 0); // as the new game wrote it
    click(300, row_y(etc_sub_win, 8));
    EXPECT_EQ(sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS], 1);
    EXPECT_EQ(sys_file_byte(OFF_SYS_SAVE_OPT_FAST_ACTIONS), 1);

    // Cancel twice: the settings end, then the camp menu, and the field comes back.
    frame(KEY_ESC);
    frame();
    EXPECT_EQ(etc_menu_state, kEtcMenu);
    frame(KEY_ESC);
    EXPECT_EQ(main_mode_req, MAIN_MODE_FIELD);
    frame();
    EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    EXPECT_EQ(etc_menu_win, nullptr);

    // "冒険の書", then "他の冒険の書に現在の状況をセーブする" into slot 5, chosen on the slot screen.
    point(sysbar_x(0), kSysbarY);
    frame(KEY_LBUTTON);
    run_until_mode(MAIN_MODE_MENU);
    click(100, row_y(etc_menu_win, 12));
    EXPECT_EQ(etc_menu_state, kEtcSaveMenu);
    ASSERT_NE(etc_sub_win, nullptr);
    ASSERT_EQ(etc_sub_win->hit->count, 5); // a new game saves by hand: five rows
    EXPECT_EQ(etc_sub_win->hit->items[2].value1, 49);
    EXPECT_FALSE(folder.exists(slot_name(5)));
    click(400, row_y(etc_sub_win, 2));
    pick_slot(5); // the slot screen in save mode
    EXPECT_EQ(slot_screen.mode, kSlotSave);
    for (int i = 0; i < 4 && save_menu_state != 100; i++) frame();
    EXPECT_EQ(slot_screen.list, nullptr);
    EXPECT_TRUE(folder.exists(slot_name(5)));
    EXPECT_EQ(save_slot_get(), 2);
    EXPECT_EQ(save_menu_slot, 5);
    EXPECT_EQ(world(SP::OFF_AUTOSAVE_OFF), 1u); // the auto-save state as it was
    EXPECT_EQ(etc_menu_state, kEtcMenuBack);    // the camp menu has closed the save menu
    EXPECT_EQ(etc_sub_win, nullptr);
    frame();
    EXPECT_EQ(etc_menu_state, kEtcMenu);
}

} // namespace
} // namespace main_test
