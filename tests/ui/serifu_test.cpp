// The speech balloon: rows cut at character boundaries, queued lines with the waiting icon, advance by key and by
// time, the conversation settings, units' own lines, and a whole message played as a conversation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "call_record.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/message/serifu.hpp"
#include "ui_fixture.hpp"

namespace {

std::string repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

TEST(SerifuRows, CutAtCharacterBoundariesIntoAtMostFourRows) {
    struct Case {
        std::string text;
        int count;
        std::vector<std::string> rows;
    } cases[] = {
        {repeat("あ", 20), 2, {repeat("あ", 19), "あ"}},                    // 40 bytes: 38 and 2
        {"a" + repeat("あ", 19) + "b", 2, {"a" + repeat("あ", 18), "あb"}}, // no character split at byte 38
        {repeat("あ", 100), 4, {repeat("あ", 19), repeat("あ", 19), repeat("あ", 19), repeat("あ", 19)}}, // 152 of 200
        {"", 1, {""}},
        {repeat("あ", 19), 1, {repeat("あ", 19)}},
        {repeat("あ", 19) + "x", 2, {repeat("あ", 19), "x"}},
    };
    for (const Case& c : cases) {
        char rows[kSerifuRows][kSerifuRowSize];
        EXPECT_EQ(serifu_split_rows(c.text.c_str(), rows), c.count) << c.text;
        for (int k = 0; k < kSerifuRows; k++)
            EXPECT_EQ(rows[k], k < static_cast<int>(c.rows.size()) ? c.rows[k] : "") << c.text << " row " << k;
    }
    char rows[kSerifuRows][kSerifuRowSize];
    EXPECT_EQ(serifu_split_rows(nullptr, rows), 1);
}

struct Serifu : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
        world_clear();
        plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK, 1);
        sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] = 0;
        stand_in_script() = StandInScript{};
    }
    void TearDown() override {
        serifu_close();
        stand_in_script() = StandInScript{};
        UiFixture::TearDown();
    }
    // One frame: the balloon's step with `trg` pressed, then the redraws; the quads drawn into the balloon.
    static std::vector<Quad> frame(uint32_t trg = 0) {
        key_trg = trg;
        serifu_update();
        key_trg = 0;
        quads();
        win_update_all();
        return quads();
    }
    static bool has_icon(const std::vector<Quad>& q) {
        for (const Quad& d : q)
            if (d.x == 240 && d.y == 100 && d.w == 32 && d.h == 32) return true;
        return false;
    }
    // Frames until the shown line changes or the balloon closes.
    static int frames_to_advance(int limit) {
        const int32_t index = serifu_lines.index;
        int n = 0;
        while (serifu_active() && serifu_lines.index == index && n < limit) frame(), n++;
        return n;
    }
};

TEST_F(Serifu, QueuedLinesShowTheWaitingIconAndConfirmAdvancesThem) {
    serifu_open(1497, -1); // a kind the demo has no face for: the balloon opens without one
    ASSERT_EQ(serifu_active(), 1);
    EXPECT_EQ(serifu_state.portrait->visible, 0);
    serifu_open(8, -1);
    ASSERT_EQ(serifu_active(), 1);
    EXPECT_EQ(serifu_state.board->x, 640);
    EXPECT_EQ(serifu_state.board->y, 457);
    EXPECT_EQ(serifu_state.board->priority, 161);
    EXPECT_EQ(serifu_state.text->x, 647);
    EXPECT_EQ(serifu_state.text->w, 512);
    EXPECT_EQ(serifu_state.portrait->visible, 1); // the hero's face beside the balloon
    EXPECT_EQ(serifu_state.portrait->x, -40);
    EXPECT_EQ(serifu_state.portrait->y, 69);
    serifu_push_line(0, -1, "こんにちは");
    serifu_push_line(0, -1, "");      // nothing queued
    serifu_push_line(0, -1, nullptr); // nor here
    serifu_push_line(0, -1, "さようなら");
    EXPECT_EQ(serifu_lines.count, 2);
    std::vector<Quad> q = frame();
    EXPECT_EQ(q.size(), 5u + 1u); // five characters and the icon
    EXPECT_TRUE(has_icon(q));
    for (int i = 0; i < 200; i++) frame(); // a literal text waits for confirm
    EXPECT_EQ(serifu_lines.index, 0);
    frame(KEY_ENTER);
    q = frame();
    EXPECT_EQ(serifu_lines.index, 1);
    EXPECT_FALSE(has_icon(q));
    EXPECT_EQ(q.size(), 5u);
    const int32_t sprites = spr_count;
    frame(KEY_ESC); // cancel advances too
    frame();
    EXPECT_EQ(serifu_active(), 0);
    EXPECT_EQ(spr_count, sprites - 3);
    EXPECT_EQ(serifu_state.win, nullptr);
}

TEST_F(Serifu, AutomaticAdvanceAndTheConversationSettings) {
    // With conversations off, unit lines other than 18 open nothing.
    plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK, 0);
    serifu_open(8, 5);
    EXPECT_EQ(serifu_active(), 0);
    serifu_open(8, 18);
    EXPECT_EQ(serifu_active(), 1);
    EXPECT_EQ(serifu_state.auto_time, kSerifuNever);
    serifu_open(8, -1); // opening again gives the first balloon's pictures back
    EXPECT_EQ(serifu_active(), 1);
    serifu_close();
    plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK, 1);
    serifu_open(8, 0);
    EXPECT_EQ(serifu_state.auto_time, kSerifuNever); // the level-up line without automatic advance

    sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] = 1;
    // A unit line advances after 90 frames.
    serifu_open(8, 5);
    for (const char* t : {"いち", "に", "さん"}) serifu_push_line(0, -1, t);
    EXPECT_EQ(frames_to_advance(500), 90);
    EXPECT_EQ(frames_to_advance(500), 90);
    // A literal text waits for confirm on its first line, then advances every 90 frames.
    serifu_open(8, -1);
    for (const char* t : {"いち", "に", "さん"}) serifu_push_line(0, -1, t);
    EXPECT_EQ(frames_to_advance(500), 500);
    frame(KEY_ENTER);
    frame();
    EXPECT_EQ(serifu_lines.index, 1);
    EXPECT_EQ(frames_to_advance(500), 90);
    EXPECT_EQ(frames_to_advance(500), 90);
    EXPECT_EQ(serifu_active(), 0);
}

TEST_F(Serifu, UnitsSpeakTheLinesOfTheirKind) {
    MasterData md;
    md.kind(8, "ヒーロー");
    plat::wr_u16(md.kind(8, "ヒーロー"), KIND::OFF_SERIFU_SET, 3);
    uint8_t* set = md.record(para::TBL_SERIFU, 3);
    std::strcpy(reinterpret_cast<char*>(set + SERIFU::OFF_LINES + 2 * SERIFU::LINE_LEN), "まかせて！");
    ASSERT_TRUE(md.bind());
    unit_make(300, 8);
    uint8_t* enemy = unit_make(3100, 8, "てき", 300);
    plat::wr_u32(enemy, CHR::OFF_ROLE, CHR::ROLE_STAGE);

    serifu_say(300, 2);
    ASSERT_EQ(serifu_active(), 1);
    EXPECT_STREQ(serifu_lines.text[0], "まかせて！");
    serifu_push_line(300, 25, nullptr); // a line the kind does not have
    EXPECT_EQ(serifu_lines.count, 1);
    serifu_say(3100, 2); // not a player unit: nothing shows
    EXPECT_EQ(serifu_active(), 0);
    serifu_say(999, 2); // nor for a missing one
    EXPECT_EQ(serifu_active(), 0);
    serifu_say_text(3100, "あとで");
    EXPECT_EQ(serifu_active(), 0);
    EXPECT_EQ(serifu_lines.count, 1);
    serifu_say_text(300, "いくぞ");
    EXPECT_EQ(serifu_active(), 1);
    EXPECT_STREQ(serifu_lines.text[0], "いくぞ");
    serifu_close();
}

// A message of the message files as a conversation: the speaker found after the name tokens are expanded, its
// portrait, the lines without the name and the outer brackets, and the message marked seen.
TEST_F(Serifu, AMessagePlaysAsAConversation) {
    std::strcpy(mes_name_table(0), "リナ");
    use_scripts({{mes_names[40], {"NA00「やあ」", "NA00「げんき？」と　きいた", "「おわり」"}}});
    EXPECT_EQ(event_chr_find("リナ"), 8); // the hero's entry of the name table names the hero's kind
    serifu_play_event(40);
    ASSERT_EQ(serifu_active(), 1);
    ASSERT_EQ(serifu_lines.count, 3);
    EXPECT_STREQ(serifu_lines.text[0], "やあ");
    EXPECT_STREQ(serifu_lines.text[1], "げんき？」と　きいた");
    EXPECT_STREQ(serifu_lines.text[2], "おわり");
    EXPECT_EQ(sys_para[SP::OFF_EVENT_SEEN + 40], 1);
    EXPECT_EQ(serifu_state.line_id, -1);
    std::memset(mes_name_table(0), 0, kMesNameSize);
}

} // namespace
