// Name entry driven as a player drives it: the board's cursor by the direction keys (stopping at the edges) or the
// mouse, characters typed with confirm, the function keys, delete and cancel, and what reaches the caller.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../ui_fixture.hpp"
#include "ui/story/name_input.hpp"
#include "ui/story/name_keys.hpp"

namespace {

struct NameEntry : UiFixture {
    char buffer[kNameBufSize] = {};

    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
        key_kbd_mode = 1;
    }
    void TearDown() override {
        name_input_close();
        UiFixture::TearDown();
    }
    // One frame as the loop runs it: the screen reads last frame's current key, then the hit areas move.
    static void frame(uint32_t trg = 0, uint32_t rep = 0) {
        key_trg = trg, key_rep = rep;
        name_input_update();
        hit_update();
        key_trg = key_rep = 0;
    }
    void open(int32_t max_chars, int32_t cancel_ok, const char* start = "") {
        std::snprintf(buffer, sizeof(buffer), "%s", start);
        name_input_open(buffer, max_chars, cancel_ok, 0, nullptr);
        frame(); // builds
        frame(); // the keys take the first key
    }
    static int32_t current() {
        const HIT_DATA* it = hit_current_item(name_input.keys);
        return it ? it->value1 : -1;
    }
    // Moves onto the key and confirms it.
    static void press(int32_t index) {
        ASSERT_NE(name_input.keys, nullptr);
        name_input.keys->current = index;
        frame(KEY_ENTER);
    }
    static int32_t key_of(const char* hira) {
        for (int32_t i = 0; i < kNameKeyCount; i++)
            if (std::strcmp(kNameKeys[i].hira, hira) == 0) return i;
        return -1;
    }
    static void type(std::initializer_list<const char*> keys) {
        for (const char* k : keys) press(key_of(k));
    }
    // What the name field shows.
    static std::string shown() {
        const WAKU_WINDOW* f = name_input.field;
        if (!f || !f->buf || f->entry_count == 0) return "";
        return reinterpret_cast<const char*>(f->buf + 32);
    }
};

TEST_F(NameEntry, TheCursorWalksTheBoardAndStopsAtItsEdges) {
    open(6, 1);
    ASSERT_EQ(current(), 0); // あ
    struct Move {
        uint32_t key;
        int32_t times;
        int32_t column, row;
    };
    const Move moves[] = {
        {KEY_LEFT, 1, 0, 0},   // the left edge: no wrap
        {KEY_UP, 1, 0, 0},     // the top edge
        {KEY_RIGHT, 4, 4, 0},  // お
        {KEY_RIGHT, 1, 5, 0},  // over the gap into は
        {KEY_RIGHT, 5, 10, 0}, // the function column
        {KEY_RIGHT, 3, 10, 0}, // the right edge
        {KEY_DOWN, 9, 10, 5},  // "#F", the bottom edge
        {KEY_LEFT, 1, 9, 5},   // ！
    };
    for (const Move& m : moves) {
        for (int32_t i = 0; i < m.times; i++) frame(0, m.key);
        EXPECT_EQ(current(), m.row * kNameKeyColumns + m.column) << m.column << "," << m.row;
    }
    // The key cursor stands on the top-left corner of the current key.
    frame();
    ASSERT_NE(name_input.cursor_spr, nullptr);
    EXPECT_EQ(name_input.cursor_spr->x, 370 + 406);
    EXPECT_EQ(name_input.cursor_spr->y, 200 + 104 + 5 * 24);
    EXPECT_EQ(name_input.cursor_spr->visible, 1);
}

TEST_F(NameEntry, AClickTypesTheKeyUnderTheMouse) {
    open(6, 1);
    key_kbd_mode = 0;
    mouse_x = 370 + 55 + 10, mouse_y = 200 + 104 + 24 + 5; // き: column 1, row 1
    frame();
    EXPECT_EQ(current(), 12);
    frame(KEY_LBUTTON);
    EXPECT_EQ(shown(), "き");
}

TEST_F(NameEntry, TheFifthCharacterReplacesTheFourthAndDeleteClearsTheLastPlaceFirst) {
    open(4, 1);
    type({"あ", "い", "う", "え"});
    EXPECT_EQ(shown(), "あいうえ");
    EXPECT_EQ(name_input.position, 3);
    type({"お"});
    EXPECT_EQ(shown(), "あいうお");
    EXPECT_EQ(name_input.position, 3);
    // The marks show only free places: none now.
    for (int32_t k = 0; k < kNameMarks; k++) EXPECT_EQ(name_input.mark_spr[k]->visible, 0) << k;
    press(key_of("#E"));
    EXPECT_EQ(shown(), "あいう");
    EXPECT_EQ(name_input.position, 3); // the caret stays on the cleared last place
    EXPECT_EQ(name_input.caret_spr->x, 370 + 222 + 20 * 3);
    EXPECT_EQ(name_input.mark_spr[3]->visible, 1);
    press(key_of("#E"));
    EXPECT_EQ(shown(), "あい");
    EXPECT_EQ(name_input.position, 2);
    // Cancel deletes while there is a name.
    frame(KEY_ESC);
    EXPECT_EQ(shown(), "あ");
    EXPECT_EQ(name_input_state(), kNameRunning);
}

TEST_F(NameEntry, AnEmptyNameIsNeitherAcceptedNorDeletedAndCancelsOnlyWhereAllowed) {
    open(6, 0);
    press(key_of("#F"));
    press(key_of("#E"));
    frame(KEY_ESC);
    EXPECT_EQ(name_input_state(), kNameRunning); // no cancel allowed: nothing happens
    EXPECT_EQ(name_input.state, kNameInput);
    name_input_close();

    open(6, 1, "");
    frame(KEY_ESC);
    EXPECT_EQ(name_input_state(), kNameCancelled);
    EXPECT_STREQ(buffer, ""); // a cancelled entry hands back its empty name
    EXPECT_EQ(name_input.board, nullptr);
    EXPECT_EQ(waku_count_free(), kWakuCount);
}

TEST_F(NameEntry, DoneAcceptsOnTheNextFrameAndHandsTheNameBack) {
    open(6, 1);
    type({"ゆ", "う", "し", "ゃ"});
    press(key_of("#F"));
    EXPECT_EQ(name_input.state, kNameDone);
    EXPECT_EQ(name_input.keys->enabled, 0);
    EXPECT_EQ(name_input_state(), kNameRunning);
    frame();
    EXPECT_EQ(name_input_state(), kNameAccepted);
    EXPECT_STREQ(buffer, "ゆうしゃ");
    // Everything the screen took is given back; closing again is harmless.
    EXPECT_EQ(waku_count_free(), kWakuCount);
    EXPECT_EQ(name_input.keys, nullptr);
    for (const SPR_DATA* s : name_input.mark_spr) EXPECT_EQ(s, nullptr);
    name_input_close();
    EXPECT_STREQ(buffer, "ゆうしゃ");
}

TEST_F(NameEntry, VoicingMarksAndTheTableSwitch) {
    open(6, 1);
    struct Case {
        const char* key;
        const char* after;
    };
    const Case cases[] = {
        {"は", "は"},       {"#B", "ぱ"},       {"#A", "ば"},       {"#B", "ぱ"},         {"か", "ぱか"},
        {"#B", "ぱか"},     {"#A", "ぱが"},     {"あ", "ぱがあ"},   {"#A", "ぱがあ"},     {"#D", "ぱがあ"},
        {"う", "ぱがあウ"}, {"#A", "ぱがあヴ"}, {"#D", "ぱがあヴ"}, {"ー", "ぱがあヴー"},
    };
    for (const Case& c : cases) {
        press(key_of(c.key));
        EXPECT_EQ(shown(), c.after) << c.key;
    }
    // The table switch shows the other board picture.
    EXPECT_EQ(name_input.table, 0);
    EXPECT_EQ(name_input.table_spr[0]->visible, 1);
    EXPECT_EQ(name_input.table_spr[1]->visible, 0);
}

TEST_F(NameEntry, ALongStartingNamePutsTheCaretOnTheLastPlace) {
    open(4, 1, "あいうえおか");
    EXPECT_EQ(name_input.position, 3);
    EXPECT_EQ(shown(), "あいうえ");
    press(key_of("#F"));
    frame();
    EXPECT_STREQ(buffer, "あいうえ");
}

TEST_F(NameEntry, LayoutsPlaceTheBoardTheFieldAndTheMarks) {
    struct Case {
        int32_t layout, max_chars;
        int32_t x, y;
    };
    const Case cases[] = {{0, 6, 370, 200}, {2, 4, 370, 136}, {3, 6, 64, 200}, {4, 6, 656, 200}, {7, 6, 656, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        name_input_open(buffer, c.max_chars, 1, c.layout, "なまえ");
        frame();
        ASSERT_NE(name_input.board, nullptr);
        EXPECT_EQ(name_input.board->x, c.x);
        EXPECT_EQ(name_input.board->y, c.y + 64);
        EXPECT_EQ(name_input.board->priority, 178);
        EXPECT_STREQ(name_input.board->title, "なまえ");
        EXPECT_EQ(name_input.field->x, c.x + 192 + (4 - c.max_chars) * 10);
        EXPECT_EQ(name_input.field->y, c.y);
        EXPECT_EQ(name_input.mark_spr[1]->x, c.x + 222 + (4 - c.max_chars) * 10 + 20);
        EXPECT_EQ(name_input.mark_spr[1]->y, c.y + 10);
        for (int32_t k = 0; k < kNameMarks; k++)
            EXPECT_EQ(name_input.mark_spr[k]->visible, k < c.max_chars ? 1 : 0) << k;
        EXPECT_EQ(name_input.table_spr[0]->y, c.y + 84);
        EXPECT_EQ(name_input.keys->items[11].x, c.x + 13);
        EXPECT_EQ(name_input.keys->items[11].y, c.y + 128);
        EXPECT_STREQ(name_input.keys->items[11].name, "TI2_0_1");
        name_input_close();
    }
    name_input_open(buffer, 6, 1, 0, "");
    EXPECT_STREQ(name_input.prompt, "主人公の名前をいれてください"); // an empty prompt keeps the default
}

} // namespace
