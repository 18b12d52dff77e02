// The message window headless, frame by frame: the reveal timeline at each speed, pauses and sounds of the markup,
// the voice, the classic layout's scrolling, the buttons, the incremental drawing of the text surface, and an
// absent window.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mes_fixture.hpp"

namespace {

struct MesWindow : MesFixture {
    // A line on an emptied, open window of the current layout.
    static void show(const char* line) {
        mes_window_clear();
        mes_show_line(line);
        mes_window_open();
    }
    // The typing of a page over `frames` frames of the window's own: the frames (from 1) in which cells were
    // revealed, with how many; the frame the page completed and the frame the typing was done (0: not within).
    struct Typing {
        std::vector<std::pair<int, int>> reveals;
        int complete_at = 0, done_at = 0;
    };
    Typing typing(int frames, uint32_t hold = 0) {
        Typing t;
        int before = shown();
        for (int f = 1; f <= frames; f++) {
            key_hold = hold;
            frame();
            if (shown() != before) t.reveals.push_back({f, shown() - before});
            before = shown();
            if (!t.complete_at && mes_window->complete) t.complete_at = f;
            if (!t.done_at && mes_typing_done()) t.done_at = f;
        }
        key_hold = 0;
        return t;
    }
};

using Reveals = std::vector<std::pair<int, int>>;

// The run the issue names: the hero's name, a bracketed line and a pause of 30 frames at speed 10 through the
// queue: one character a frame, the pause after the closing bracket, the page complete after it and the typing
// done 10 frames later; the voice heard once; then the queue waits for the confirm press.
TEST_F(MesWindow, TypesANamedLineWithAPauseVoicesItOnceAndWaitsForConfirm) {
    std::strcpy(mes_name_table(0), "ゆうしゃ");
    mes_queue_setup();
    mes_queue_append("NA00「テストです」WA0030[V_TEST]");
    mes_queue_commit();
    std::vector<int> timeline;
    int complete_at = 0, done_at = 0;
    for (int f = 1; f <= 60; f++) {
        ASSERT_EQ(frame(), 0) << f;
        timeline.push_back(shown());
        if (!complete_at && mes_window->complete) complete_at = f;
        if (!done_at && mes_typing_done()) done_at = f;
    }
    EXPECT_EQ(row_text(0), "ゆうしゃ「テストです」");
    std::vector<int> expected;
    for (int f = 1; f <= 60; f++) expected.push_back(f < 11 ? f : 11);
    EXPECT_EQ(timeline, expected); // 」 on frame 11, then 30 frames of pause
    EXPECT_EQ(complete_at, 42);
    EXPECT_EQ(done_at, 52);
    EXPECT_EQ(mes_queue.state, kQueueWaiting);
    ASSERT_NE(mes_window->icon_spr, nullptr);
    EXPECT_EQ(mes_window->icon_spr->visible, 1); // the wait icon under the text
    EXPECT_STREQ(mes_window->voice, "V_TEST");
    EXPECT_EQ(mes_voice_started(), 1);
    // Heard once: one stretch of the voice's length at its pitch.
    const std::vector<int16_t> voice_part = loud_part(heard, 1000);
    EXPECT_NEAR(static_cast<double>(loud_span(heard, 1000)), 44100.0 * kVoiceMs / 1000, 1500);
    EXPECT_NEAR(pitch(voice_part), kVoiceHz, 15);
    EXPECT_EQ(mes_log.count, 1); // the line went to the log as written
    EXPECT_STREQ(mes_log_line(0), "NA00「テストです」WA0030[V_TEST]");

    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(KEY_ENTER), 1);
    EXPECT_EQ(mes_window->icon_enabled, 0);
}

TEST_F(MesWindow, SpeedHoldAndInstantSetTheFramesOfEachReveal) {
    mes_type_cgwin();
    struct Case {
        int32_t speed;
        uint8_t instant;
        uint32_t hold;
        const char* line;
        Reveals reveals;
        int done_after; // frames from the page's completion to the typing being done
    } cases[] = {
        {10, 0, 0, "あいう", {{1, 1}, {2, 1}, {3, 1}}, 10},
        {5, 0, 0, "あいう", {{5, 1}, {10, 1}, {15, 1}}, 5},
        {0, 0, 0, "あいう", {{10, 1}, {20, 1}, {30, 1}}, 0},
        {0, 1, 0, "あいう", {{1, 3}}, 0},
        {0, 0, 0x100000, "あいう", {{1, 3}}, 0},
        // Held fast-forward still keeps a pause: 10 frames after い.
        {0, 0, 0x200000, "あいWA0010うえ", {{1, 2}, {12, 2}}, 0},
    };
    for (const Case& c : cases) {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_MES_SPEED, c.speed);
        sys_save[OFF_SYS_SAVE_MES_INSTANT] = c.instant;
        show(c.line);
        const Typing t = typing(60, c.hold);
        EXPECT_EQ(t.reveals, c.reveals) << c.line << " at speed " << c.speed;
        // Typing done: at once in instant mode, else when the completion count, 1 at the last cell and one up a
        // frame after it, reaches speed + 1.
        ASSERT_GT(t.complete_at, 0) << c.line;
        ASSERT_GT(t.done_at, 0) << c.line;
        EXPECT_EQ(t.done_at - t.complete_at, c.done_after) << c.line << " at speed " << c.speed;
    }
}

TEST_F(MesWindow, PausesAndSoundsAttachToTheCellBeforeThem) {
    mes_type_cgwin();
    struct Case {
        const char* line;
        uint8_t fast_text;
        uint8_t gallery;
        int32_t wait0, wait1;
        uint16_t sound0, sound1;
    } cases[] = {
        {"あWA0030い", 0, 0, 480, 0, 0, 0}, {"WA0030あい", 0, 0, 0, 0, 0, 0}, // nothing before it: dropped
        {"あWA0030い", 1, 0, 0, 0, 0, 0},                                     // the fast-text option drops it
        {"あWA0030い", 1, 1, 480, 0, 0, 0},                                   // but not in the gallery
        {"SI0005あい", 0, 0, 0, 0, 5, 0},                                     // before any cell: with the first one
        {"あSI0005い", 0, 0, 0, 0, 5, 0},   {"あいSI0012", 0, 0, 0, 0, 0, 12},
    };
    for (const Case& c : cases) {
        sys_save[OFF_SYS_SAVE_LAUNCHER_TEXT] = c.fast_text;
        cgmode_flag = c.gallery;
        show(c.line);
        EXPECT_EQ(row_text(0), "あい") << c.line;
        EXPECT_EQ(mes_window->cells[0].wait, c.wait0) << c.line;
        EXPECT_EQ(mes_window->cells[1].wait, c.wait1) << c.line;
        EXPECT_EQ(mes_window->cells[0].sound, c.sound0) << c.line;
        EXPECT_EQ(mes_window->cells[1].sound, c.sound1) << c.line;
    }
    sys_save[OFF_SYS_SAVE_LAUNCHER_TEXT] = 0;
    cgmode_flag = 0;
    // A revealed cell plays its sound once and starts its pause.
    show("あSI0005WA0002い");
    frame();
    EXPECT_EQ(mes_window->cells[0].sound, 0);
    EXPECT_EQ(mes_window->wait_left, 32);
    int used = 0;
    for (const SE_SLOT& s : se_slot) used += s.used;
    EXPECT_EQ(used, 1);
}

TEST_F(MesWindow, TheFastTextOptionStartsNoVoiceOutsideTheGallery) {
    mes_type_cgwin();
    sys_save[OFF_SYS_SAVE_LAUNCHER_TEXT] = 1;
    show("あ[V_TEST]");
    EXPECT_EQ(mes_voice_started(), 0);
    cgmode_flag = 1;
    show("あ[V_TEST]");
    EXPECT_EQ(mes_voice_started(), 1);
    cgmode_flag = 0;
    sys_save[OFF_SYS_SAVE_LAUNCHER_TEXT] = 0;
    mes_skip_on(); // nor in skip mode
    show("あ[V_TEST]");
    EXPECT_EQ(mes_voice_started(), 0);
    // The auto time counts the line's codes.
    EXPECT_EQ(mes_window->auto_time, 1 * (15 - 7) * 16);
}

// Classic layout, 3 kept rows: when the typing reaches the fourth row the text moves up by one row and the typing
// goes on in the third.
TEST_F(MesWindow, TheClassicLayoutScrollsOneRowWhenTheTypingReachesTheFourth) {
    mes_type_classic();
    show("いちCRにCRさんCRよん");
    EXPECT_EQ(row_text(3), "よん");
    int at_scroll = 0;
    for (int f = 1; f <= 40 && !mes_window->complete; f++) {
        frame();
        if (!at_scroll && row_text(3).empty()) at_scroll = f;
    }
    EXPECT_EQ(at_scroll, 9); // いち CR に CR さ ん CR: the eighth cell ends row 2
    EXPECT_EQ(row_text(0), "にCR");
    EXPECT_EQ(row_text(1), "さんCR");
    EXPECT_EQ(row_text(2), "よん");
    EXPECT_EQ(row_text(3), "");
    EXPECT_EQ(shown(), 7);
    EXPECT_EQ(mes_window->relay, 0);
}

TEST_F(MesWindow, ButtonsModesAndTheirKeys) {
    mes_type_cgwin();
    show("あいうえお");
    // Hit test: half-open rectangles of 100 x 28 from (1076, 600), the highest index winning.
    struct Hit {
        int32_t x, y, button;
    } hits[] = {{1076, 600, 0}, {1175, 627, 0}, {1176, 600, -1}, {1075, 600, -1},
                {1076, 628, 1}, {1100, 660, 2}, {1100, 711, 3},  {1100, 712, -1}};
    for (const Hit& h : hits) {
        mouse_x = h.x, mouse_y = h.y;
        EXPECT_EQ(mes_button_at_mouse(), h.button) << h.x << "," << h.y;
    }
    // Confirm over the skip button: skip mode, the page flushed in the next frame; a later confirm ends it.
    mouse_x = 1100, mouse_y = 610;
    frame(KEY_LBUTTON);
    EXPECT_EQ(mes_is_skipping(), 1);
    EXPECT_EQ(mes_window->hovered, 0);
    EXPECT_EQ(mes_window->button_spr[0]->src_x, 3 * 128); // hovered and chosen
    EXPECT_EQ(mes_window->button_spr[0]->src_y, 0);
    frame();
    EXPECT_EQ(mes_window->complete, 1);
    mouse_x = mouse_y = 0;
    frame(KEY_ENTER);
    EXPECT_EQ(mes_is_skipping(), 0);
    EXPECT_EQ(mes_window->button_spr[0]->src_x, 0);
    // The keys toggle auto and skip; an advance request ends auto.
    frame(0x800000);
    EXPECT_EQ(mes_is_auto(), 1);
    mes_request_advance();
    frame();
    EXPECT_EQ(mes_is_auto(), 0);
    frame(0x400000);
    EXPECT_EQ(mes_is_skipping(), 1);
    frame(0x400000);
    EXPECT_EQ(mes_is_skipping(), 0);
    // Hovering the log button is enough for the runner to open the log; the voice button is hot only with a voice.
    mouse_x = 1100, mouse_y = 700;
    frame();
    EXPECT_EQ(mes_log_chosen(), 1);
    EXPECT_EQ(mes_window->button_spr[3]->src_x, 128);
    mouse_y = 670;
    frame();
    EXPECT_EQ(mes_voice_button_hot(), 0);
    show("か[V_TEST]");
    frame();
    EXPECT_EQ(mes_voice_button_hot(), 1);
    EXPECT_EQ(mes_window->button_spr[2]->src_x, 3 * 128); // hovered, and lit while the voice plays
    // The classic layout has no buttons.
    mes_type_classic();
    EXPECT_EQ(mes_button_at_mouse(), -1);
}

// The text surface draws only what was revealed since its last run, and everything again after a device reset.
TEST_F(MesWindow, TheTextSurfaceDrawsOnlyTheNewCells) {
    mes_type_cgwin();
    show("あいうえお");
    win_update_all();
    quads();
    for (int f = 0; f < 3; f++) mes_window_update();
    win_update_all();
    EXPECT_EQ(quads().size(), 3u);
    mes_window_update();
    win_update_all();
    EXPECT_EQ(quads().size(), 1u);
    win_update_all();
    EXPECT_EQ(quads().size(), 0u);
    win_redraw_all = 1;
    win_update_all();
    EXPECT_EQ(quads().size(), 4u);
    // The glyphs stand on the cell grid: 26 pixels apart in the CG-window layout.
    mes_window->surface->redraw = 1;
    mes_window_clear();
    mes_show_line("あい");
    mes_type_all();
    win_update_all();
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].x - q[0].x, 26.0f);
}

// Every operation tolerates a missing window.
TEST_F(MesWindow, WithoutAWindowNothingHappens) {
    MES_WINDOW* kept = mes_window_cur;
    mes_window_cur = nullptr;
    mes_window_clear();
    mes_show_line("あ");
    mes_window_open();
    mes_window_update();
    mes_type_all();
    mes_type_cgwin();
    mes_relay_rows();
    EXPECT_EQ(mes_step_char(), 1);
    EXPECT_EQ(mes_typing_done(), 1);
    EXPECT_EQ(mes_button_at_mouse(), -1);
    EXPECT_EQ(mes_is_skipping() + mes_is_auto() + mes_log_chosen() + mes_voice_started() + mes_auto_elapsed() +
                  mes_replay_voice() + mes_log_is_open(),
              0);
    mes_window_cur = kept;
    EXPECT_EQ(mes_log.count, 0);
}

} // namespace
