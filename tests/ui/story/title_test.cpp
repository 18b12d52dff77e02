// The title scene played frame by frame: the title picture, the menu and its rows, the album and quit entries, a new
// game through the name entry (with and without the difficulty choice) to the slot screen, and continue.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/screens/slot_screen.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "mainscene/faq.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "story_fixture.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story/key_config.hpp"
#include "ui/story/name_input.hpp"
#include "ui/story/name_keys.hpp"
#include "ui/story/title.hpp"

namespace {

struct Title : StoryFixture {
    void SetUp() override {
        StoryFixture::SetUp();
        save_mode_set(1);
        save_slot_set(-1);
        game_quit_req = 0;
        scene_state = kSceneTitle;
        mes_data_init();
        mes_queue_init();
        mes_window_create();
    }
    void TearDown() override {
        title_release();
        mes_window_free();
        game_quit_req = 0;
        StoryFixture::TearDown();
    }
    // One frame of the title as the machine runs it: the title, then the message queue and the hit areas.
    static void frame(uint32_t trg = 0, uint32_t rep = 0) {
        key_trg = trg, key_rep = rep;
        title_update();
        mes_queue_update();
        hit_update();
        key_trg = key_rep = 0;
    }
    // From the title picture to the running menu.
    static void to_menu() {
        title_init();
        frame(KEY_ENTER);
        ASSERT_EQ(title_state, kTitleToMenu);
        frame();
        ASSERT_EQ(title_state, kTitleMenu);
        frame();
        ASSERT_EQ(title_menu_state, kMenuInput);
    }
    static void choose_row(int32_t value) {
        hit_select_by_value(slot_screen.title_menu->hit, value);
        frame(KEY_ENTER);
    }
    static void type_name(std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            for (int32_t i = 0; i < kNameKeyCount; i++)
                if (std::strcmp(kNameKeys[i].hira, k) == 0) name_input.keys->current = i;
            frame(KEY_ENTER);
        }
    }
};

TEST_F(Title, ThePictureThenTheMenuOfFourRows) {
    title_init();
    EXPECT_EQ(title_state, kTitlePicture);
    ASSERT_NE(title_work.sprite, nullptr);
    ASSERT_NE(title_work.tex, nullptr);
    EXPECT_STREQ(title_work.tex->name, "CID_VB_TITLE");
    EXPECT_EQ(title_work.sprite->w, title_work.sprite->src_w); // the texture's own size, unscaled
    EXPECT_EQ(title_work.sprite->priority, 67);
    EXPECT_EQ(title_work.sprite->visible, 1);
    EXPECT_STREQ(bgm_last_name, "qx_title.ogg");
    EXPECT_EQ(title_work.hard, 0);
    // Message set 1 is loaded: the difficulty descriptions are there.
    EXPECT_STRNE(mes_line_get(69, 0), "");

    frame();
    EXPECT_EQ(title_state, kTitlePicture); // waits for confirm
    frame(KEY_ENTER);
    EXPECT_EQ(scene_state, kSceneFadeWait); // fades out, staying in the title
    EXPECT_EQ(scene_next_state, kSceneTitle);
    scene_state = kSceneTitle;
    frame();
    EXPECT_EQ(scene_next_state, kSceneTitle); // and in again, on the menu's picture
    EXPECT_STREQ(title_work.tex->name, "CID_VB_TITLE_BG");
    EXPECT_EQ(title_state, kTitleMenu);

    WAKU_WINDOW* m = slot_screen.title_menu;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 32);
    EXPECT_EQ(m->y, 32);
    EXPECT_EQ(m->priority, 196);
    ASSERT_EQ(m->hit->count, 4);
    const int32_t ids[4] = {0, 1, 5, 8};
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(m->hit->items[i].value1, ids[i]);
        EXPECT_EQ(m->hit->items[i].w, 200);
    }
    EXPECT_EQ(waku_texts(m),
              (std::vector<std::string>{"冒険を始める", "冒険の書を作成する", "あるばむ", "でんげんをきる"}));
    EXPECT_EQ(waku_entries(m)[1].fit, 180);
}

TEST_F(Title, TheAlbumAndQuitting) {
    to_menu();
    choose_row(8);
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_STREQ(yesno_window->title, "ゲームを終了してよろしいですか？");
    EXPECT_EQ(slot_screen.title_menu->hit->enabled, 0);
    frame(KEY_ESC); // cancel: back to the menu
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(title_menu_state, kMenuInput);
    EXPECT_EQ(slot_screen.title_menu->hit->enabled, 1);
    choose_row(8);
    hit_select_by_value(yesno_window->hit, 1); // "いいえ"
    frame(KEY_ENTER);
    EXPECT_EQ(game_quit_req, 0);
    EXPECT_EQ(title_menu_state, kMenuInput);
    choose_row(8);
    hit_select_by_value(yesno_window->hit, 0); // "はい": the one quit flag, the menu stays greyed
    frame(KEY_ENTER);
    EXPECT_EQ(game_quit_req, 1);
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(slot_screen.title_menu->hit->enabled, 0);

    game_quit_req = 0;
    title_release();
    to_menu();
    choose_row(5);
    EXPECT_EQ(title_menu_result(), kTitleAlbum);
    EXPECT_EQ(scene_state, kSceneFadeWait);
    EXPECT_EQ(scene_next_state, kSceneGalleryStart);
}

TEST_F(Title, ANewGameWithoutTheMarkerAsksANameThenASlot) {
    to_menu();
    choose_row(1);
    frame();
    ASSERT_EQ(title_menu_state, kMenuName);
    frame(); // the entry builds
    ASSERT_NE(name_input.board, nullptr);
    EXPECT_EQ(name_input.max_chars, 6);
    EXPECT_EQ(name_input.board->x, 370); // layout 0
    EXPECT_STREQ(name_input.prompt, "主人公の名前をいれてください");
    frame(KEY_ESC); // an empty name cancels: back to the menu
    EXPECT_EQ(title_menu_state, kMenuInput);
    EXPECT_EQ(name_input.board, nullptr);
    EXPECT_EQ(slot_screen.title_menu->hit->enabled, 1);

    choose_row(1);
    frame();
    frame();
    type_name({"ゆ", "う", "#F"});
    frame(); // accepted
    frame(); // no difficulty list without QX_HARD.TXT
    EXPECT_EQ(title_work.difficulty, 3);
    EXPECT_EQ(title_work.difficulty_window, nullptr);
    frame();
    ASSERT_EQ(title_menu_state, kMenuSaveSlotRun);
    ASSERT_NE(slot_screen.list, nullptr);
    EXPECT_EQ(slot_screen.mode, kSlotSave);
    EXPECT_STREQ(title_work.name, "ゆう");
    // Cancelling the slot screen goes back to the name entry, the name still there.
    frame(KEY_ESC);
    EXPECT_EQ(slot_screen.list, nullptr);
    frame();
    frame();
    ASSERT_NE(name_input.board, nullptr);
    EXPECT_EQ(name_input.position, 2);
}

TEST_F(Title, WithTheMarkerANewGameOffersThreeDifficultiesWithTheirDescriptions) {
    folder.write("QX_HARD.TXT", "");
    to_menu();
    EXPECT_EQ(title_work.hard, 1);
    choose_row(1);
    frame();
    frame();
    type_name({"あ", "#F"});
    frame();
    frame();
    ASSERT_EQ(title_menu_state, kMenuDifficultyRun);
    WAKU_WINDOW* w = title_work.difficulty_window;
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->title, "難易度");
    EXPECT_EQ(w->x, 412);
    EXPECT_EQ(w->priority, 174);
    ASSERT_EQ(w->hit->count, 3);
    EXPECT_EQ(w->hit->items[0].value1, 3);
    EXPECT_EQ(w->hit->items[1].value1, 4);
    EXPECT_EQ(w->hit->items[2].value1, 6);
    EXPECT_EQ(waku_texts(w)[2], "エキスパート");
    EXPECT_STREQ(mes_queue_slot(0), "　　　");

    // The hovered difficulty's description: lines 0-3 of message 69 for the normal one, 71 for the expert one.
    w->hit->current = 0;
    frame();
    const std::string normal = std::string(mes_line_get(69, 0)) + "\n" + mes_line_get(69, 1) + "\n" +
                               mes_line_get(69, 2) + "\n" + mes_line_get(69, 3);
    EXPECT_EQ(mes_queue_slot(0), normal);
    w->hit->current = 2;
    frame();
    EXPECT_EQ(std::string(mes_queue_slot(0)).rfind(mes_line_get(71, 0), 0), 0u);

    // The expert one asks first while the mode's record area is blank; "いいえ" goes back to the list.
    frame(KEY_ENTER);
    frame();
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_STREQ(yesno_window->title, "とてもマゾい難易度ですが、よろしいですか？");
    EXPECT_EQ(w->hit->enabled, 0);
    hit_select_by_value(yesno_window->hit, 1);
    frame(KEY_ENTER);
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(w->hit->enabled, 1);
    w->hit->current = 1;
    frame(KEY_ENTER);
    frame();
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_STREQ(yesno_window->title, "マゾい難易度ですが、よろしいですか？");
    hit_select_by_value(yesno_window->hit, 0);
    frame(KEY_ENTER);
    EXPECT_EQ(title_work.difficulty, 4);
    EXPECT_EQ(title_work.difficulty_window, nullptr);
    EXPECT_EQ(title_menu_state, kMenuSaveSlot);
}

TEST_F(Title, ContinueOpensTheSlotScreenInLoadModeAndCancelReturns) {
    to_menu();
    choose_row(0);
    EXPECT_EQ(slot_screen.title_menu->hit->enabled, 0);
    frame();
    ASSERT_EQ(title_menu_state, kMenuContinueRun);
    EXPECT_EQ(slot_screen.mode, kSlotLoad);
    EXPECT_EQ(title_menu_result(), kTitleNothing);
    frame(KEY_ESC);
    EXPECT_EQ(title_menu_state, kMenuInput);
    EXPECT_EQ(slot_screen.list, nullptr);
    EXPECT_EQ(title_work.name[0], 0);
}

TEST_F(Title, ANewGameIsWrittenToTheChosenSlotAndContinueLoadsIt) {
    savefile_init();
    savefile_set_buffer(save_static_block());
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    plat::wr_u8(sys_save, OFF_SYS_SAVE_INPUT_TRACE, 99);
    to_menu();
    choose_row(1);
    frame();
    frame();
    type_name({"ゆ", "う", "し", "ゃ", "#F"});
    frame();
    frame();
    frame();
    ASSERT_EQ(title_menu_state, kMenuSaveSlotRun);
    hit_select_by_value(slot_screen.list->hit, 1);
    frame(KEY_ENTER); // slot 1 has no file: taken at once
    EXPECT_EQ(title_menu_state, kMenuCreate);
    frame();
    EXPECT_EQ(title_menu_result(), kTitleGameReady);
    EXPECT_EQ(scene_state, kSceneFadeWait);
    EXPECT_EQ(scene_next_state, kSceneGameStart);
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_INPUT_TRACE), 0); // the trace ends with the title
    EXPECT_EQ(save_slot_get(), 1);
    EXPECT_EQ(save_mode_slot_get(), 1);
    ASSERT_TRUE(folder.exists("SAV/QX_001.SAV"));
    EXPECT_STREQ(reinterpret_cast<const char*>(sys_para + SP::OFF_HERO_NAME), "ゆうしゃ");
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DIFFICULTY), 3u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_NEW_GAME_VALUE), 9u);

    // Another start: the title lists slot 1 and continue loads it.
    title_release();
    save_slot_set(-1);
    save_bind_plain();
    scene_state = kSceneTitle;
    to_menu();
    EXPECT_STREQ(slot_info_tbl[1].hero_name, "ゆうしゃ");
    choose_row(0);
    frame();
    hit_select_by_value(slot_screen.list->hit, 1);
    frame(KEY_ENTER);
    EXPECT_EQ(title_menu_result(), kTitleGameReady);
    EXPECT_EQ(scene_next_state, kSceneGameStart);
    EXPECT_EQ(save_slot_get(), 1);
    EXPECT_EQ(game_para, savefile_buffer());
    EXPECT_STREQ(reinterpret_cast<const char*>(sys_para + SP::OFF_HERO_NAME), "ゆうしゃ");
    savefile_reset();
    save_unbind();
    para_dat_unbind();
}

TEST_F(Title, TheConfigurationScreensAndTheHelpRunFromTheDispatcher) {
    to_menu();
    // No row of the menu carries them; the dispatcher runs them all the same.
    title_menu_state = kMenuInput;
    slot_screen.title_menu->hit->items[0].value1 = 15;
    choose_row(15);
    EXPECT_EQ(title_menu_state, kMenuKeyConfig);
    EXPECT_NE(key_config.window, nullptr);
    frame(KEY_ESC);
    EXPECT_EQ(title_menu_state, kMenuInput);
    EXPECT_EQ(key_config.window, nullptr);
    slot_screen.title_menu->hit->items[0].value1 = 16;
    choose_row(16);
    EXPECT_EQ(title_menu_state, kMenuHelp);
    EXPECT_EQ(faq_view.by_id, 73); // the help topic on message 73
    EXPECT_EQ(hit_suspended, 1);
    // Its pages are read with confirm until the last closes; then the menu again.
    for (int i = 0; i < 40 && title_menu_state == kMenuHelp; i++) frame(i % 2 ? KEY_ENTER : 0);
    EXPECT_EQ(title_menu_state, kMenuInput);
    EXPECT_EQ(hit_suspended, 0);
    EXPECT_EQ(slot_screen.title_menu->hit->enabled, 1);
}

} // namespace
