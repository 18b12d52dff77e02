// The button configuration screens: rows and their names, learning a button or key, the duplicate refusal, storing
// into the system record and reading it back, the reset to the defaults, and stored bytes a damaged file may hold.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/common/sys_save.hpp"
#include "story_fixture.hpp"
#include "ui/story/key_config.hpp"

namespace {

struct KeyConfig : StoryFixture {
    void SetUp() override {
        StoryFixture::SetUp();
        // A first start's system file: the defaults, written.
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        sys_save_default();
        key_config = KEY_CONFIG{}; // no screen open, nothing learned
    }
    void TearDown() override {
        title_config_free();
        key_pad_learn_state = key_kbd_learn_state = 0;
        StoryFixture::TearDown();
    }
    // One frame of the screen; its answer.
    static int32_t frame(bool pad, uint32_t trg = 0, uint32_t rep = 0) {
        key_trg = trg, key_rep = rep;
        const int32_t done = pad ? title_pad_config_update() : title_key_config_update();
        hit_update();
        key_trg = key_rep = 0;
        return done;
    }
    // Puts the cursor on the row with that item value and confirms it.
    static int32_t choose(bool pad, int32_t value) {
        hit_select_by_value(key_config.window->hit, value);
        return frame(pad, KEY_ENTER);
    }
    static std::string row_text(int32_t row) {
        const std::vector<WakuEntry> e = waku_entries(key_config.window);
        return row < static_cast<int32_t>(e.size()) ? e[row].text : ""; // the title comes after the rows
    }
    static void learn_pad(int32_t row, int32_t input) {
        choose(true, row);
        key_pad_learn_state = 2, key_pad_learned = input; // the input layer saw the button
        frame(true);
    }
};

TEST_F(KeyConfig, ThePadListShowsEachFunctionWithItsButton) {
    title_pad_config_open();
    WAKU_WINDOW* w = key_config.window;
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->title, "パッドの設定");
    EXPECT_EQ(w->x, 264);
    EXPECT_EQ(w->y, 6);
    EXPECT_EQ(w->priority, 68);
    ASSERT_EQ(w->hit->count, 11);
    const int32_t values[11] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8};
    for (int32_t r = 0; r < 11; r++) {
        EXPECT_EQ(w->hit->items[r].value1, values[r]) << r;
        EXPECT_EQ(w->hit->items[r].w, 220);
        EXPECT_EQ(w->hit->items[r].y, w->y + w->margin_t + 20 * r);
    }
    EXPECT_EQ(row_text(0), "決定ボタン・・・・・・ボタン１　　　　");
    EXPECT_EQ(row_text(7), "Ｒ２ボタン・・・・・・ボタン８　　　　");
    EXPECT_EQ(row_text(8), "初期設定にもどす　　");
    EXPECT_EQ(waku_entries(w)[0].fit, 460);
    EXPECT_EQ(waku_entries(w)[0].x, w->margin_l + 20);

    title_config_free();
    title_key_config_open();
    ASSERT_EQ(key_config.window->hit->count, 19);
    EXPECT_STREQ(key_config.window->title, "キーボードの設定");
    EXPECT_EQ(row_text(0), "決定キー・・・・・・・・・・Ｚ　　　　　　　");
    EXPECT_EQ(row_text(8), "スクロールバーを上に動かす・ＰａｇｅＵｐ　　");
    EXPECT_EQ(row_text(18), "戻る　　　　　　　　");
}

TEST_F(KeyConfig, AButtonIsLearnedForTheChosenRow) {
    title_pad_config_open();
    choose(true, 2);
    EXPECT_EQ(key_config.state, kConfigLearn);
    EXPECT_EQ(key_pad_learn_state, 1);
    EXPECT_EQ(popup_text(), "サブ１ボタンに設定するパッドのボタンを押してください");
    EXPECT_EQ(key_config.window->hit->enabled, 0); // greyed and still
    frame(true);
    EXPECT_EQ(key_config.state, kConfigLearn); // waits for the press
    key_pad_learn_state = 2, key_pad_learned = 15;
    frame(true);
    EXPECT_EQ(key_config.state, kConfigList);
    EXPECT_EQ(key_config.pad_work[2], 15);
    EXPECT_EQ(row_text(2), "サブ１ボタン・・・・・ボタン１２　　　");
    EXPECT_EQ(popup_window, nullptr);
    EXPECT_EQ(hit_current_item(key_config.window->hit)->value1, 2); // back on the row
    EXPECT_EQ(key_config.window->hit->enabled, 1);
    // Nothing is stored until "設定する".
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_PAD_SET), 0);

    // Esc or a mouse button while a press is awaited leaves the row as it was.
    for (uint32_t abort : {KEY_ESC, KEY_LBUTTON, KEY_RBUTTON}) {
        choose(true, 2);
        key_pad_learn_state = 2, key_pad_learned = 19;
        frame(true, abort);
        EXPECT_EQ(key_config.state, kConfigList);
        EXPECT_EQ(key_config.pad_work[2], 15);
    }
    // Cancel in the list closes the screen.
    EXPECT_EQ(frame(true, KEY_ESC), 1);
}

TEST_F(KeyConfig, ADuplicateIsRefusedWithTheNoticeAndNothingStored) {
    const std::vector<unsigned char> file = folder.read("QX_SYS.SAV");
    title_pad_config_open();
    learn_pad(0, 5); // the cancel function's button
    choose(true, kPadRowSet);
    EXPECT_EQ(popup_text(), "重複しているボタンが設定されています！！");
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_PAD_SET), 0);
    for (int32_t i = 0; i < 8; i++) EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_PAD + i), 0);
    EXPECT_EQ(folder.read("QX_SYS.SAV"), file);
    EXPECT_EQ(key_config.pad_work[0], 5); // kept for correcting
    // The pad's notice stands 30 frames, then closes on a press.
    for (int32_t i = 0; i < 29; i++) frame(true, KEY_ENTER);
    EXPECT_EQ(key_config.state, kConfigPadNotice);
    frame(true, KEY_ENTER);
    EXPECT_EQ(key_config.state, kConfigList);
    EXPECT_EQ(popup_window, nullptr);
    EXPECT_EQ(hit_current_item(key_config.window->hit)->value1, kPadRowSet);

    // The keyboard's screen refuses a key learned twice the same way.
    title_config_free();
    title_key_config_open();
    choose(false, 3);
    key_kbd_learn_state = 2, key_kbd_learned = key_config.kbd_work[9]; // the input layer saw row 9's key
    frame(false);
    ASSERT_EQ(key_config.kbd_work[3], key_config.kbd_work[9]);
    choose(false, kKbdRowSet);
    EXPECT_EQ(popup_text(), "重複しているキーが設定されています！！");
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD_SET), 0);
    EXPECT_EQ(folder.read("QX_SYS.SAV"), file);
}

TEST_F(KeyConfig, AStoredKeyboardIsWrittenAndReadBack) {
    title_key_config_open();
    choose(false, 0);
    EXPECT_EQ(popup_text(), "決定キーに設定するのキーを押してください");
    key_kbd_learn_state = 2, key_kbd_learned = 0x70;
    frame(false);
    EXPECT_EQ(row_text(0), "決定キー・・・・・・・・・・Ｆ１　　　　　　");
    choose(false, kKbdRowSet);
    EXPECT_EQ(popup_text(), "キーボードの設定を変更しました");
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD), 0x70);
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD + 15), 68);
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD_SET), 1);
    frame(false, KEY_ENTER);
    EXPECT_EQ(key_config.state, kConfigList);
    EXPECT_EQ(frame(false, KEY_ESC), 1);
    title_config_free();

    // The system file holds it: read back into a cleared record, and the screen opened again starts from it.
    std::memset(sys_save, 0, SYS_SAVE_SIZE);
    ASSERT_EQ(sys_save_load(), 1);
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD), 0x70);
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD_SET), 1);
    title_key_config_open();
    EXPECT_EQ(key_config.kbd_work[0], 0x70);
    EXPECT_EQ(key_config.kbd_work[1], 88);

    // Only the low byte of a code is kept.
    key_config.kbd_work[0] = 0x141;
    EXPECT_EQ(title_key_config_store(), 1);
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD), 0x41);
}

TEST_F(KeyConfig, TheResetStoresTheDefaultsWithoutADuplicateCheck) {
    title_pad_config_open();
    learn_pad(3, 4); // a duplicate of function 0
    choose(true, kPadRowDefault);
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_STREQ(yesno_window->title, "パッドのボタン配置を初期設定に戻してよろしいですか？");
    frame(true, 0, KEY_DOWN); // "いいえ"
    frame(true, KEY_ENTER);
    EXPECT_EQ(key_config.state, kConfigList);
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_PAD_SET), 0);

    choose(true, kPadRowDefault);
    hit_select_by_value(yesno_window->hit, 0);
    frame(true, KEY_ENTER);
    EXPECT_EQ(popup_text(), "初期設定に戻しました！");
    EXPECT_EQ(key_config.state, kConfigNotice);
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_PAD_SET), 1);
    for (int32_t i = 0; i < 8; i++) EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_PAD + i), 4 + i);
    EXPECT_EQ(key_config.pad_work[3], 7);
    frame(true, KEY_ESC); // the pad's notice closes on Esc too
    EXPECT_EQ(key_config.state, kConfigList);

    title_key_config_default();
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD_SET), 1);
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD + 8), 33);
}

TEST_F(KeyConfig, KeyNamesAndStoredBytesOutsideTheTables) {
    struct Name {
        int32_t code;
        const char* name;
    };
    const Name names[] = {{0x41, "Ａ"},
                          {0x5A, "Ｚ"},
                          {0x30, "0"},
                          {0x39, "9"},
                          {0x70, "Ｆ１"},
                          {0x87, "Ｆ２４"},
                          {0x60, "テンキーの０"},
                          {0x6F, "テンキーの／"},
                          {0x92, "テンキーの＝"},
                          {0xBA, "："},
                          {0xC0, "＠"},
                          {0xDC, "￥"},
                          {0x0D, "Ｅｎｔｅｒ"},
                          {0x25, "←"},
                          {0x07, "？？？"},
                          {0xFF, "？？？"},
                          {0x2A, "？？？"}};
    for (const Name& n : names) EXPECT_STREQ(vk_name_tbl[n.code], n.name) << n.code;

    // A stored pad index outside the inputs, or a key without a name, shows "？？？".
    plat::wr_u8(sys_save, OFF_SYS_SAVE_KEY_PAD_SET, 1);
    for (int32_t i = 0; i < 8; i++) plat::wr_u8(sys_save, OFF_SYS_SAVE_KEY_PAD + i, static_cast<uint8_t>(4 + i));
    plat::wr_u8(sys_save, OFF_SYS_SAVE_KEY_PAD + 1, 200);
    title_pad_config_open();
    EXPECT_EQ(key_config.pad_work[1], 200);
    EXPECT_EQ(row_text(1), "キャンセルボタン・・・？？？　　　　　");
    title_config_free();
    title_key_config_open();
    choose(false, 4);
    key_kbd_learn_state = 2, key_kbd_learned = 0x07;
    frame(false);
    EXPECT_EQ(row_text(4), "Ｌ１キー・・・・・・・・・・？？？　　　　　");
}

} // namespace
