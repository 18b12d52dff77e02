// The yes/no window answered through the caller's own reading of the keys, the pop-ups, the line slicer and the
// merge of the seen flags.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/text_cut.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/seen_merge.hpp"
#include "ui/toolkit/yesno.hpp"
#include "ui_fixture.hpp"

namespace {

struct Dialogs : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
    }
    void TearDown() override {
        yesno_close();
        popup_close();
        info_close();
        info_reset();
        UiFixture::TearDown();
    }
    // A frame of the caller: the hit areas move, then a confirm reads the current item's first value; -2 while
    // no item was confirmed. A cancel is the caller's own to handle (the title's quit question, say).
    static int32_t answer_frame(uint32_t trg, uint32_t rep) {
        key_trg = trg, key_rep = rep;
        hit_update();
        int32_t answer = -2;
        if (key_trg & KEY_CONFIRM) {
            if (HIT_DATA* it = hit_current_item(yesno_window->hit)) answer = it->value1;
        }
        key_trg = key_rep = 0;
        return answer;
    }
};

TEST_F(Dialogs, YesNoWindowOfATenCharacterQuestion) {
    key_kbd_mode = 1;
    yesno_open("セーブしてよろしいか");
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_EQ(yesno_window->width, 276); // 10 x 26 + 16
    EXPECT_EQ(yesno_window->x, 484);     // (1280 - 260) / 2 - 26
    EXPECT_EQ(yesno_window->y, 308);
    EXPECT_EQ(yesno_window->priority, 174);
    EXPECT_STREQ(yesno_window->title, "セーブしてよろしいか");
    ASSERT_NE(yesno_window->hit, nullptr);
    ASSERT_EQ(yesno_window->hit->count, 2);
    const HIT_DATA* items = yesno_window->hit->items;
    EXPECT_EQ(items[0].value, 0);
    EXPECT_EQ(items[0].value1, 0);
    EXPECT_EQ(items[0].value2, 1);
    EXPECT_EQ(items[1].value, 1);
    EXPECT_EQ(items[1].value1, 1);
    EXPECT_EQ(items[1].value2, 0);
    EXPECT_EQ(items[1].y - items[0].y, 26);
    // In keyboard mode the window takes the focus on its first item, with the cursor shown.
    EXPECT_EQ(yesno_window->hit->current, 0);
    EXPECT_TRUE(yesno_window->cursor->visible);

    EXPECT_EQ(answer_frame(0, KEY_DOWN), -2);
    EXPECT_EQ(yesno_window->hit->current, 1);
    EXPECT_EQ(yesno_window->cursor->y, items[1].y);
    EXPECT_EQ(answer_frame(KEY_ENTER, 0), 1); // "いいえ"
    EXPECT_EQ(answer_frame(0, KEY_UP), -2);
    EXPECT_EQ(answer_frame(KEY_ENTER, 0), 0); // "はい"
    // The window itself takes no cancel: it stays open with its focus where it was, for the caller to close.
    EXPECT_EQ(answer_frame(KEY_ESC, 0), -2);
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_EQ(yesno_window->hit->current, 0);
    EXPECT_EQ(yesno_window->cursor->y, items[0].y);

    yesno_open("もう一度");
    EXPECT_EQ(waku_count_free(), kWakuCount - 1); // the open one was replaced
    yesno_close();
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(waku_count_free(), kWakuCount);
}

TEST_F(Dialogs, YesNoVariants) {
    yesno_open_chr("名前", "これでよろしいですか");
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_EQ(yesno_window->width, 10 * 26 + 16); // the longer line
    EXPECT_EQ(yesno_window->y, 311);
    EXPECT_STREQ(yesno_window->subtitle, "これでよろしいですか");
    EXPECT_EQ(yesno_window->buf_size, 1152);
    EXPECT_EQ(yesno_window->hit->current, -1); // mouse mode: no focus step
    yesno_open_fixed();
    EXPECT_EQ(yesno_window->x, 140);
    EXPECT_EQ(yesno_window->y, 485);
    EXPECT_EQ(yesno_window->frame_on, 0);
    EXPECT_EQ(yesno_window->title_on, 0);
    EXPECT_EQ(yesno_window->width, 19 * 26 + 16);
    // No free window: nothing is shown and the handle stays null.
    yesno_close();
    while (waku_create()) {}
    yesno_open("はい");
    EXPECT_EQ(yesno_window, nullptr);
}

// A question of two parts stays on one line while the window keeps inside the screen, and only past that breaks
// between the parts; either way the window stands whole on the screen.
TEST_F(Dialogs, YesNoQuestionInTwoPartsBreaksOnlyWhereOneLineLeavesTheScreen) {
    const auto chars = [](int n) {
        std::string s;
        while (n-- > 0) s += "あ";
        return s;
    };
    for (const auto& [first, second, broken] :
         {std::tuple{10, 10, false}, {20, 27, false}, {20, 28, true}, {29, 41, true}}) {
        SCOPED_TRACE(std::to_string(first) + " + " + std::to_string(second));
        const std::string a = chars(first), b = chars(second);
        yesno_open_split(a.c_str(), b.c_str());
        ASSERT_NE(yesno_window, nullptr);
        EXPECT_GE(yesno_window->x, 0);
        EXPECT_LE(yesno_window->x + yesno_window->width, 1280);
        EXPECT_EQ(yesno_window->title, broken ? a : a + b);
        EXPECT_EQ(yesno_window->subtitle_on ? std::string(yesno_window->subtitle) : "", broken ? b : "");
    }
}

TEST_F(Dialogs, TextPopup) {
    popup_open("あいうえお");
    ASSERT_NE(popup_window, nullptr);
    EXPECT_EQ(popup_window->x, 440);
    EXPECT_EQ(popup_window->y, 258);
    EXPECT_EQ(popup_window->width, 26 * 20 + 16);
    EXPECT_EQ(popup_window->entry_count, 5);
    EXPECT_EQ(popup_window->hit, nullptr); // no items: no input
    popup_show("か");
    EXPECT_EQ(popup_window->entry_count, 1);
    popup_close();
    EXPECT_EQ(popup_window, nullptr);
}

TEST_F(Dialogs, InformationPopupCentredAndReplacingTheChoiceWindow) {
    choice_window = waku_create(); // an event's choice window
    info_set_title("結果");
    info_add_line("アイテムを手に入れた"); // 10 characters: the widest
    info_add_line("おわり");
    info_show();
    ASSERT_NE(choice_window, nullptr);
    EXPECT_EQ(waku_count_free(), kWakuCount - 1); // the choice window was destroyed first
    EXPECT_EQ(choice_window->x, 640 - (10 * 26) / 2);
    EXPECT_EQ(choice_window->y, 334 - 2 * 26 / 2);
    EXPECT_EQ(choice_window->priority, 164);
    EXPECT_EQ(choice_window->columns, 12);
    EXPECT_STREQ(choice_window->title, "結果");
    // Title, then per line a full-width space and the line, one character an entry.
    EXPECT_EQ(choice_window->entry_count, 1 + 1 + 10 + 1 + 3);
    // No more than 48 lines are kept; longer lines are cut on a character boundary.
    info_reset();
    std::string line = "A";
    for (int i = 0; i < 200; i++) line += "あ";
    for (int i = 0; i < 50; i++) info_add_line(line.c_str());
    EXPECT_EQ(info_popup.count, 48);
    EXPECT_EQ(std::strlen(info_popup.lines[0]), 255u);
    EXPECT_EQ(info_popup.widest, 255);
    EXPECT_STREQ(info_popup.title, "インフォメーション");
    info_close();
    EXPECT_EQ(choice_window, nullptr);
}

TEST_F(Dialogs, TextLineSlices) {
    std::string seventy;
    for (int i = 0; i < 35; i++) seventy += "あ";
    EXPECT_EQ(std::strlen(text_line_slice(seventy.c_str(), 0)), 32u);
    EXPECT_EQ(std::strlen(text_line_slice(seventy.c_str(), 1)), 32u);
    EXPECT_EQ(std::strlen(text_line_slice(seventy.c_str(), 2)), 6u);
    EXPECT_STREQ(text_line_slice(seventy.c_str(), 3), "");
    // A half-width character shifts the rest: the lines end before a double-byte character, never inside it.
    const std::string mixed = "A" + seventy;
    EXPECT_EQ(std::string(text_line_slice(mixed.c_str(), 0)), "A" + seventy.substr(0, 30));
    EXPECT_EQ(std::string(text_line_slice(mixed.c_str(), 1)), seventy.substr(30, 32));
    EXPECT_EQ(std::string(text_line_slice(mixed.c_str(), 2)), seventy.substr(62));
    EXPECT_STREQ(text_line_slice(mixed.c_str(), 99), "");
}

TEST_F(Dialogs, SeenFlagsMergeIntoTheSystemFile) {
    sys_para = nullptr;
    sys_save[OFF_SYS_SAVE_SCENE_SEEN_SYS + 3] = 1;
    sys_save_merge_seen(); // no game bound: nothing happens
    EXPECT_EQ(sys_save[OFF_SYS_SAVE_SCENE_SEEN_SYS + 3], 1);
    std::vector<uint8_t> para(SP::SIZE, 0);
    sys_para = para.data();
    para[SP::OFF_SCENE_FLAGS + 7] = 5;
    para[SP::OFF_KIND_SEEN + 9] = 2;
    sys_save[OFF_SYS_SAVE_SEEN_B_SYS + 9] = 1;
    sys_save_merge_seen();
    EXPECT_EQ(sys_save[OFF_SYS_SAVE_SCENE_SEEN_SYS + 7], 1);
    EXPECT_EQ(sys_save[OFF_SYS_SAVE_SCENE_SEEN_SYS + 3], 1); // nothing is cleared
    EXPECT_EQ(sys_save[OFF_SYS_SAVE_SEEN_B_SYS + 9], 3);
    sys_para = nullptr;
}

} // namespace
