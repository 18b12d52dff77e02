// The road a player takes from the title: the title makes a new game in slot 2, the top-level machine starts the
// game and the in-game controller plays its new-game step and the opening into the field with both bars; the camp
// menu from the system bar, a setting written at its click, back to the field, and a save into another book that
// leaves the current book as it was. Every frame is the program's own (the top-level machine, the hit areas, the
// fade).
#include <cstring>

#include "battle/scene/btl_font.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/font.hpp"
#include "main_scene_fixture.hpp"
#include "mainscene/camp_menu.hpp"
#include "mainscene/save_menu.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story/name_input.hpp"
#include "ui/story/name_keys.hpp"
#include "ui/story/title.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace main_test {
namespace {

class MainFlow : public MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        if (HasFatalFailure()) return;
        // What the boot makes for the whole run: a first start's system file, the message files' map, the queue and
        // the window.
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        sys_save_default();
        mes_data_init();
        mes_queue_init();
        mes_window_create();
        ASSERT_TRUE(CreateFontMgr());   // the engine's font manager
        fade_init();                    // the fade layer of the game's start, which the loop advances
        ingame_state = kInGameContinue; // nothing started: the in-game controller sets its own state
        whole_loop = true;
        key_kbd_mode = 1;
    }
    void TearDown() override {
        title_release();
        mes_window_free();
        fade_clear();
        fade_work.primitive = nullptr; // deleted with its manager
        main_term();
        DeleteFontMgr();
        MainScene::TearDown();
    }
    // Runs frames until the condition holds (at most `limit`); a confirm every other frame when `press`.
    template <typename Until> void run_until(Until until, int limit, bool press = false) {
        for (int i = 0; i < limit && !until(); i++) frame(press && i % 2 ? KEY_ENTER : 0);
    }
    // A confirm on the key of the name board that writes the kana (or "#F", "おわり").
    void type(const char* kana) {
        for (int32_t i = 0; i < kNameKeyCount; i++)
            if (std::strcmp(kNameKeys[i].hira, kana) == 0) name_input.keys->current = i;
        frame(KEY_ENTER);
    }
};

// The centre of row r of a menu window whose rows are 20 pixels high from its client origin.
int32_t row_y(const WAKU_WINDOW* w, int32_t r) {
    return w->y + w->margin_t + 20 * r + 10;
}

TEST_F(MainFlow, ANewGameTheCampMenuItsSettingsAndASaveIntoAnotherBook) {
    // The title entry, the slot scan and the title's picture; a confirm goes on to its menu.
    scene_state = kSceneTitleEntry;
    run_until([] { return scene_state == kSceneTitle && title_state == kTitlePicture; }, 60);
    ASSERT_EQ(title_state, kTitlePicture);
    frame(KEY_ENTER);
    run_until([] { return scene_state == kSceneTitle && title_menu_state == kMenuInput; }, 60);
    ASSERT_EQ(title_menu_state, kMenuInput);
    // "冒険の書を作成する", the hero's name on the kana board, "おわり", then slot 2 on the slot screen.
    hit_select_by_value(slot_screen.title_menu->hit, 1);
    frame(KEY_ENTER);
    run_until([] { return name_input.board != nullptr; }, 4);
    ASSERT_NE(name_input.board, nullptr);
    for (const char* kana : {"ゆ", "う", "し", "ゃ", "#F"}) type(kana);
    EXPECT_FALSE(folder.exists(slot_name(2)));
    pick_slot(2, 6);
    // The title's new game is written; the machine fades out and starts the game.
    run_until([] { return scene_state == kSceneInGame; }, 60);
    ASSERT_EQ(scene_state, kSceneInGame);
    EXPECT_TRUE(folder.exists(slot_name(2)));
    EXPECT_EQ(save_slot_get(), 2);
    EXPECT_EQ(ingame_state, kInGameNewGame); // the slot's game has not been started
    EXPECT_FALSE(save_game_started());
    // The new-game step: the game is started, the hero's name goes into the system file, the opening plays (its
    // lines confirmed one by one), and the scene "main" starts its first mode, faded in.
    run_until(
        [] {
            return ingame_state == kInGameMain && main_mode_cur == MAIN_MODE_FIELD && !main_fadein_pending &&
                   scene_state == kSceneInGame;
        },
        800, true);
    frame();
    // The field's first notice shows in the balloon before anything else; a confirm reads it.
    EXPECT_EQ(btl_player_state, kPlayerNoticeWait);
    EXPECT_NE(sys_para[SP::OFF_EVENT_SEEN + 386], 0);
    run_until([] { return btl_player_state == kPlayerInput; }, 20, true);
    frame();
    EXPECT_TRUE(save_game_started());
    EXPECT_STREQ(reinterpret_cast<const char*>(sys_save + OFF_SYS_SAVE_NAME_TABLE), "ゆうしゃ");
    // The field with its bars and its grid over the cells, at the player's turn.
    EXPECT_EQ(ingame_state, kInGameMain);
    EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    ASSERT_NE(btl_grid_win, nullptr);
    EXPECT_TRUE(btl_grid_win_input_is_on());
    EXPECT_EQ(btl_phase, 0);
    ASSERT_NE(sysbar_win, nullptr);
    EXPECT_EQ(comk_bar.count, 8);
    // The scene's start has made the game's two fonts.
    ASSERT_NE(btl_font_15, nullptr);
    ASSERT_NE(btl_font_20, nullptr);
    EXPECT_EQ(btl_font_15->GetSize(), 15u);
    EXPECT_EQ(btl_font_20->GetSize(), 20u);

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
