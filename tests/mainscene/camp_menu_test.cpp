// The camp menu and its small sub-screens: rows, dispatch and questions; the game settings; the save menu's rows,
// saves and reload; the EXP rule screen and the save notice.
#include <filesystem>

#include "fake_clock.hpp"
#include "main_scene_fixture.hpp"
#include "mainscene/camp_menu.hpp"
#include "mainscene/exp_rule.hpp"
#include "mainscene/game_settings.hpp"
#include "mainscene/save_menu.hpp"
#include "recorded_boxes.hpp"
#include "shell/main/frame_loop.hpp"
#include "ui/story/cgmode.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace main_test {
namespace {

class CampMenu : public MainScene {
protected:
    void open_menu() {
        into_field();
        main_mode_request(MAIN_MODE_MENU);
        frame();
        ASSERT_EQ(main_mode_cur, MAIN_MODE_MENU);
    }
    // A confirm on item `index` of the window, reached by the keys (the system bar not chosen).
    void choose(WAKU_WINDOW* w, int32_t index) {
        ASSERT_NE(w, nullptr);
        key_kbd_mode = 1;
        if (sysbar_win) sysbar_win->hit->current = -1;
        w->hit->current = index;
        frame(KEY_ENTER);
    }
    void answer_yesno(bool yes) {
        ASSERT_NE(yesno_window, nullptr);
        yesno_window->hit->current = yes ? 0 : 1;
        frame(KEY_ENTER);
    }
    static std::vector<int32_t> values(const WAKU_WINDOW* w) {
        std::vector<int32_t> out;
        for (int32_t i = 0; w && w->hit && i < w->hit->count; i++) out.push_back(w->hit->items[i].value1);
        return out;
    }
};

TEST_F(CampMenu, SixteenRowsAndFifteenDuringAMission) {
    open_menu();
    const std::vector<int32_t> rows = {12, 13, 30, 29, 31, 32, 33, 35, 38, 37, 42, 41, 39, 52, 2, 1};
    EXPECT_EQ(values(etc_menu_win), rows);
    EXPECT_EQ(etc_menu_win->x, 4);
    EXPECT_EQ(etc_menu_win->y, 6);
    EXPECT_EQ(etc_menu_win->hit->items[1].y, 6 + 8 + 20); // row 1: 220 x 20 cells from the client origin
    EXPECT_EQ(etc_menu_win->hit->items[1].w, 220);
    EXPECT_EQ(etc_menu_win->hit->items[1].value2, 1);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    etc_menu_open();
    std::vector<int32_t> mission = rows;
    mission.erase(mission.begin() + 12); // no "冒険の書"; the rows below move up
    EXPECT_EQ(values(etc_menu_win), mission);
}

TEST_F(CampMenu, EachEntryOpensItsSubScreenAndTheMenuComesBack) {
    open_menu();
    struct Case {
        int32_t row, entry, state;
        bool hidden, greyed;
    } cases[] = {
        {0, 12, kEtcFaq, true, false},      {1, 13, kEtcFaq, true, false},      {2, 30, kEtcItemList, false, true},
        {3, 29, kEtcMonsters, false, true}, {4, 31, kEtcCatalogue, true, true}, {10, 42, kEtcBonus, true, true},
        {11, 41, kEtcRecords, false, true},
    };
    for (const Case& c : cases) {
        choose(etc_menu_win, c.row);
        EXPECT_EQ(etc_menu_entry, c.entry);
        EXPECT_EQ(etc_menu_state, c.state) << c.entry;
        EXPECT_EQ(etc_menu_win->visible, c.hidden ? 0 : 1) << c.entry;
        EXPECT_EQ(etc_menu_win->color_r, c.greyed ? 128 : 255) << c.entry;
        EXPECT_EQ(etc_menu_win->hit->enabled, 0) << c.entry;
        frame();
        EXPECT_EQ(etc_menu_state, c.state) << c.entry; // the sub-screen runs as the menu's state
        // Its cancel ends it; the menu is back, shown and taking input, on the next frame.
        frame(KEY_ESC);
        for (int i = 0; i < 4 && etc_menu_state != kEtcMenu; i++) frame();
        EXPECT_EQ(etc_menu_state, kEtcMenu) << c.entry;
        EXPECT_EQ(etc_menu_win->visible, 1);
        EXPECT_EQ(etc_menu_win->color_r, 255);
        EXPECT_EQ(etc_menu_win->hit->enabled, 1);
        // The menu, the system bar and the field's grid (hidden while the field is left) only.
        EXPECT_EQ(waku_count_free(), kWakuCount - 3) << c.entry;
    }
    EXPECT_EQ(main_mode_cur, MAIN_MODE_MENU);
}

// Opened while the keys are in use, with the system bar and the command bar behind it, the menu takes the keys: its
// cursor stands on the first row, Down moves it there and not on the bars, and Enter opens the second row's FAQ.
TEST_F(CampMenu, OpenedWithTheKeysTheMenuTakesThem) {
    into_field();
    key_kbd_mode = 1;
    main_mode_request(MAIN_MODE_MENU);
    frame();
    ASSERT_EQ(main_mode_cur, MAIN_MODE_MENU);
    ASSERT_NE(sysbar_win, nullptr);
    ASSERT_NE(comk_bar.hit, nullptr);
    const HIT_DATA* at = hit_current_item(etc_menu_win->hit);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->value1, 12);
    ASSERT_NE(etc_menu_win->cursor, nullptr);
    EXPECT_EQ(etc_menu_win->cursor->visible, 1);
    key_rep = KEY_DOWN;
    frame();
    key_rep = 0;
    at = hit_current_item(etc_menu_win->hit);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->value1, 13);
    EXPECT_EQ(sysbar_win->hit->current, -1);
    EXPECT_EQ(comk_bar.hit->current, -1);
    frame(KEY_ENTER);
    EXPECT_EQ(etc_menu_entry, 13);
    EXPECT_EQ(etc_menu_state, kEtcFaq);
}

TEST_F(CampMenu, QuestionsOfQuittingAndOfTheTitle) {
    open_menu();
    // "タイトルに戻る" answered no: the menu again at the same row.
    choose(etc_menu_win, 14);
    ASSERT_EQ(etc_menu_state, kEtcTitleAnswer);
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_STREQ(yesno_window->title, "タイトルに戻ってよろしいですか？");
    answer_yesno(false);
    EXPECT_EQ(yesno_window, nullptr);
    frame();
    EXPECT_EQ(etc_menu_state, kEtcMenu);
    EXPECT_EQ(etc_menu_win->hit->current, 14);
    // Answered yes: the title is asked for.
    choose(etc_menu_win, 14);
    answer_yesno(true);
    EXPECT_EQ(scene_state, kSceneToTitle);
    // "ゲームを終了する": cancel is a no; yes raises the quit flag.
    etc_menu_state = kEtcMenu;
    waku_input_on(etc_menu_win);
    choose(etc_menu_win, 15);
    EXPECT_STREQ(yesno_window->title, "ゲームを終了してよろしいですか？");
    frame(KEY_ESC);
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(game_quit_req, 0);
    frame();
    choose(etc_menu_win, 15);
    answer_yesno(true);
    EXPECT_EQ(game_quit_req, 1);
    game_quit_req = 0;
}

TEST_F(CampMenu, TheRegistrationOfEveryPictureAsksTwiceAndEndsWithAPopUp) {
    open_menu();
    etc_menu_entry = 17; // carried by no row
    etc_menu_state = kEtcAskRegister;
    frame();
    EXPECT_STREQ(yesno_window->title, "全ての回想とＣＧが登録されますがよろしいですか？");
    answer_yesno(true);
    frame();
    EXPECT_STREQ(yesno_window->title, "本当によろしいですか？");
    answer_yesno(true);
    EXPECT_GT(cg_label_count(cg_entry_tbl[0].character, cg_entry_tbl[0].scene), 0);
    EXPECT_EQ(cg_seen_count(cg_entry_tbl[0].character, cg_entry_tbl[0].scene),
              cg_label_count(cg_entry_tbl[0].character, cg_entry_tbl[0].scene)); // every picture registered
    EXPECT_NE(popup_window, nullptr);
    EXPECT_EQ(etc_menu_state, kEtcRegistered);
    frame();
    frame();
    EXPECT_NE(popup_window, nullptr); // it stays until a confirm
    frame(KEY_ENTER);
    EXPECT_EQ(popup_window, nullptr);
    EXPECT_EQ(etc_menu_state, kEtcMenuBack);
}

TEST_F(CampMenu, SettingsStoreEachClickInTheSystemFile) {
    open_menu();
    choose(etc_menu_win, 13);
    ASSERT_EQ(etc_menu_state, kEtcSettings);
    EXPECT_EQ(values(etc_sub_win), (std::vector<int32_t>{53, 54, 55, 56, 57, 58, 59, 62, 63, 60, 61, 64, 66}));
    EXPECT_STREQ(etc_sub_win->title, "ゲーム設定");
    // "モンスタースカウト" is stored inverted: a new game shows it on.
    EXPECT_STREQ(etc_config_value_text(64), "ＯＮ");
    choose(etc_sub_win, 11);
    EXPECT_EQ(world(SP::OFF_SCOUT_OFF), 1u);
    EXPECT_STREQ(etc_config_value_text(64), "ＯＦＦ");
    // "レベルアップの情報" cycles through its three values; every click is in the file.
    const char* names[] = {"音のみ", "なにもなし", "全て表示"};
    for (const char* name : names) {
        choose(etc_sub_win, 9);
        EXPECT_STREQ(etc_config_value_text(60), name);
        EXPECT_EQ(sys_file_byte(OFF_SYS_SAVE_OPT_LEVEL_INFO), sys_save[OFF_SYS_SAVE_OPT_LEVEL_INFO]);
    }
    // A 32-bit setting flips its word.
    choose(etc_sub_win, 1);
    EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_OPT_TURN_END_CONFIRM), 1u);
    EXPECT_EQ(sys_file_byte(OFF_SYS_SAVE_OPT_TURN_END_CONFIRM), 1);
    frame(KEY_ESC);
    EXPECT_EQ(etc_config_done(), 1);
    EXPECT_EQ(etc_sub_win, nullptr);
}

TEST_F(CampMenu, SaveMenuRowsFollowTheAutoSaveSwitch) {
    open_menu();
    choose(etc_menu_win, 12);
    ASSERT_EQ(etc_menu_state, kEtcSaveMenu);
    EXPECT_EQ(values(etc_sub_win), (std::vector<int32_t>{45, 48, 49, 46, 44}));
    // "オートセーブに変更する", yes: auto-save on, the book saved, three rows.
    choose(etc_sub_win, 4);
    EXPECT_STREQ(yesno_window->title, "オートセーブに変更して　よろしいですか？");
    answer_yesno(true);
    frame();
    EXPECT_EQ(world(SP::OFF_AUTOSAVE_OFF), 0u);
    EXPECT_EQ(values(etc_sub_win), (std::vector<int32_t>{43, 47, 49}));
    EXPECT_EQ(yesno_window, nullptr);
    // "オートセーブを禁止する" asks nothing and saves with the switch already off.
    folder.write(slot_name(2), std::string("x"));
    choose(etc_sub_win, 0);
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(values(etc_sub_win), (std::vector<int32_t>{45, 48, 49, 46, 44}));
    ASSERT_GT(folder.read(slot_name(2)).size(), 1u);
    EXPECT_EQ(plat::rd_u32(folder.read(slot_name(2)).data() + 80, SP::OFF_AUTOSAVE_OFF), 1u);
}

TEST_F(CampMenu, SavingIntoABookThatBecomesTheAutoSaveBook) {
    open_menu();
    choose(etc_menu_win, 12);
    choose(etc_sub_win, 1); // "オートセーブに冒険の書を変更して、セーブする"
    pick_slot(7);
    for (int i = 0; i < 4 && save_menu_state != 100; i++) frame();
    EXPECT_EQ(save_slot_get(), 7);
    EXPECT_EQ(world(SP::OFF_AUTOSAVE_OFF), 0u);
    EXPECT_TRUE(folder.exists(slot_name(7)));
    EXPECT_EQ(save_mode_slot_get(), 7);
}

TEST_F(CampMenu, AQuestionOrTheSlotScreenCancelledSavesNothing) {
    open_menu();
    choose(etc_menu_win, 12);
    // "現在の冒険の書に上書き保存する" answered no.
    std::remove(folder.file(slot_name(2)).c_str());
    choose(etc_sub_win, 0);
    EXPECT_STREQ(yesno_window->title, "ほぞんして　よろしいですか？");
    frame(KEY_ESC);
    frame();
    EXPECT_EQ(save_menu_state, 0);
    EXPECT_FALSE(folder.exists(slot_name(2)));
    // The slot screen cancelled: back to the rows.
    choose(etc_sub_win, 2);
    frame();
    ASSERT_NE(slot_screen.list, nullptr);
    frame(KEY_ESC);
    EXPECT_EQ(slot_screen.list, nullptr); // the slot screen is given back
    frame();
    EXPECT_EQ(save_menu_state, 0);
    EXPECT_EQ(etc_sub_win->hit->enabled, 1);
    // Answered yes: the current book is saved and the sub-screen ends.
    choose(etc_sub_win, 0);
    answer_yesno(true);
    frame();
    EXPECT_TRUE(folder.exists(slot_name(2)));
    EXPECT_EQ(etc_menu_state, kEtcMenuBack);
}

TEST_F(CampMenu, GoingBackToTheLastSaveReloadsTheLastSavedBook) {
    open_menu();
    choose(etc_menu_win, 12);
    save_last_slot_set(4); // saved or loaded last: slot 4
    choose(etc_sub_win, 3);
    EXPECT_STREQ(yesno_window->title, "やりなおして　よろしいですか？");
    answer_yesno(true);
    for (int i = 0; i < 4 && ingame_state != kInGameReload; i++) frame();
    EXPECT_EQ(ingame_state, kInGameReload);
    EXPECT_EQ(save_slot_get(), 4);
    EXPECT_EQ(save_menu_result, kSaveMenuReload);
    EXPECT_EQ(scene_state, kSceneFadeWait);
}

TEST_F(CampMenu, TheExpRuleScreen) {
    into_field();
    main_mode_request(MAIN_MODE_EXPSEL);
    frame();
    ASSERT_NE(expsel.list, nullptr);
    EXPECT_EQ(expsel.list->hit->count, 8);
    EXPECT_EQ(exp_rule_get(), 6); // a new game's rule
    const int registered = entryfree_count();
    // The current rule again changes nothing; another is stored and the list rebuilt, the exit list once.
    choose(expsel.list, 6);
    EXPECT_EQ(exp_rule_get(), 6);
    for (int32_t row : {2, 0, 7}) {
        choose(expsel.list, row);
        EXPECT_EQ(exp_rule_get(), row);
    }
    EXPECT_EQ(entryfree_count(), registered);
    frame(KEY_ESC);
    EXPECT_EQ(main_mode_req, MAIN_MODE_FIELD);
    frame();
    EXPECT_EQ(expsel.list, nullptr);
    EXPECT_EQ(btl_ui_hide_indicator, 0);
    // On a hard difficulty one row, and the rule forced to 0; a second visit in the same scene lists nothing more for
    // its exit (a registration a visit would fill the scene's exit list over a long play).
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 6);
    main_mode_request(MAIN_MODE_EXPSEL);
    frame();
    EXPECT_EQ(expsel.list->hit->count, 1);
    EXPECT_EQ(exp_rule_get(), 0);
    EXPECT_EQ(entryfree_count(), registered);
}

TEST_F(CampMenu, TheSaveNoticeWritesTheBookAndClosesAfterASecondOrAConfirm) {
    into_field();
    for (bool confirm : {false, true}) {
        std::remove(folder.file(slot_name(2)).c_str());
        main_mode_request(MAIN_MODE_SAVE);
        frame();
        EXPECT_TRUE(folder.exists(slot_name(2)));
        ASSERT_NE(choice_window, nullptr);
        EXPECT_STREQ(info_popup.lines[0], "　　セーブしました　　");
        EXPECT_EQ(sysbar_win->hit->enabled, 0);
        int shown = 1;
        if (confirm) {
            frame(KEY_ENTER);
        } else {
            while (main_mode_req < 0 && shown < 100) frame(), shown++;
        }
        EXPECT_EQ(shown, confirm ? 1 : 60); // one second at 60 frames a second
        EXPECT_EQ(choice_window, nullptr);
        frame();
        EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    }
}

// A book that cannot be written is not announced as saved: the notice carries the save layer's failure.
TEST_F(CampMenu, AFailedSaveIsNotAnnouncedAsSaved) {
    FakeClock clock; // the file layer's retries pass at once
    RecordedBoxes boxes;
    into_field();
    std::remove(folder.file(slot_name(2)).c_str());
    std::filesystem::create_directory(folder.file(slot_name(2))); // nothing can be renamed over it
    main_mode_request(MAIN_MODE_SAVE);
    frame();
    EXPECT_NE(save_status, 5);
    ASSERT_EQ(info_popup.count, 1);
    EXPECT_NE(std::string(info_popup.lines[0]).find("のセーブに失敗しました。"), std::string::npos);
    EXPECT_EQ(std::string(info_popup.lines[0]).find('\n'), std::string::npos);
    EXPECT_FALSE(boxes.boxes.empty()); // the file layer's own box
}

} // namespace
} // namespace main_test
