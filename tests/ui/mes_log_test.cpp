// The message log and its view: the drop of the oldest lines when full, the view's top, thumb and scrolling to
// both ends by wheel, keys, buttons, a click on the track and a drag, and the rows with a voice.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/hit_area.hpp"
#include "mes_fixture.hpp"

namespace {

struct MesLog : MesFixture {
    static void add_lines(int n, int first = 0) {
        for (int i = first; i < first + n; i++) {
            char line[32];
            std::snprintf(line, sizeof(line), "ぎょう%d", i);
            mes_log_add(line);
        }
    }
    // One frame of the view: the hit areas follow the mouse or the keys, then the view's input.
    static void input(uint32_t trg = 0, uint32_t rep = 0, uint32_t hold = 0) {
        key_trg = trg, key_rep = rep, key_hold = hold;
        hit_update();
        mes_log_input();
        key_trg = key_rep = key_hold = 0;
    }
    static std::string line_of(int i) {
        const char* l = mes_log_line(i);
        return l ? l : "<none>";
    }
    static std::vector<int32_t> rows() {
        return std::vector<int32_t>(mes_log_view.row_line, mes_log_view.row_line + kMesLogRows);
    }
};

TEST_F(MesLog, ReachingItsEndDropsTheOldest512Lines) {
    add_lines(kMesLogLines);
    EXPECT_EQ(mes_log.count, 1008);
    EXPECT_EQ(line_of(1007), "ぎょう1007");
    mes_log_add("あたらしい");
    EXPECT_EQ(mes_log.count, 497);
    EXPECT_EQ(line_of(0), "ぎょう512");
    EXPECT_EQ(line_of(495), "ぎょう1007");
    EXPECT_EQ(line_of(496), "あたらしい");
    EXPECT_EQ(line_of(497), "<none>");
    EXPECT_EQ(mes_log.records[496][OFF_MES_LOG_HAS_VOICE], 0);
    EXPECT_EQ(mes_log.records[496][OFF_MES_LOG_MARK], 1);
    // However many lines come, the count stays within the records.
    int highest = 0;
    for (int i = 0; i < 3000; i++) {
        mes_log_add("あ");
        highest = std::max(highest, mes_log.count);
    }
    EXPECT_EQ(highest, kMesLogLines);
    // A line longer than a record is cut at a character boundary.
    std::string longer;
    for (int i = 0; i < 600; i++) longer += "あ";
    mes_log_add(longer.c_str());
    EXPECT_EQ(line_of(mes_log.count - 1).size(), 1022u);
    mes_log_clear();
    EXPECT_EQ(mes_log.count, 0);
}

TEST_F(MesLog, TheViewOpensOnTheLastSixAndScrollsToBothEnds) {
    add_lines(100);
    mes_window_open();
    mes_log_open();
    ASSERT_EQ(mes_log_is_open(), 1);
    EXPECT_EQ(mes_window->shown, 0); // the main window is closed while the view is open
    MES_LOG_VIEW& v = mes_log_view;
    EXPECT_EQ(v.top, 94);
    EXPECT_EQ(rows(), (std::vector<int32_t>{94, 95, 96, 97, 98, 99}));
    EXPECT_EQ(v.thumb_len, 32);
    EXPECT_EQ(v.thumb_pos, 568 * 94 / 99);
    ASSERT_NE(v.thumb_top, nullptr);
    EXPECT_EQ(v.thumb_top->y, 38 + v.thumb_pos);
    EXPECT_EQ(v.thumb_top->src_h, 16);
    EXPECT_EQ(v.thumb_bottom->src_y, 720 - 16);
    // Each page shows its line at its row.
    const MES_WINDOW& first = v.pages[v.row_page[0]].win;
    EXPECT_EQ(first.y, 18);
    EXPECT_EQ(first.text_spr->x, 208 + 120);
    EXPECT_EQ(v.pages[v.row_page[5]].win.y, 18 + 5 * 112);

    for (int i = 0; i < 10; i++) input(0x20); // the wheel, down to the last line alone
    EXPECT_EQ(v.top, 99);
    EXPECT_EQ(rows(), (std::vector<int32_t>{99, -1, -1, -1, -1, -1}));
    EXPECT_EQ(v.thumb_pos, 568);
    for (int i = 0; i < 120; i++) input(0x10);
    EXPECT_EQ(v.top, 0);
    mouse_x = 1265, mouse_y = 10;
    input(0, KEY_LBUTTON); // the up button at the top
    EXPECT_EQ(v.top, 0);
    mouse_y = 700;
    input(0, KEY_LBUTTON); // the down button
    EXPECT_EQ(v.top, 1);
    mouse_x = mouse_y = -1000;
    input(0, 0x800000);
    EXPECT_EQ(v.top, 6);
    input(0, 0x400000);
    input(0, 0x400000);
    EXPECT_EQ(v.top, 0);
    // A click on the track jumps there.
    mouse_x = 1265, mouse_y = 38 + 284;
    input(KEY_LBUTTON, KEY_LBUTTON, KEY_LBUTTON);
    EXPECT_EQ(v.top, 50);
    // A press on the thumb drags it while the button is held.
    mouse_y = 38 + v.thumb_pos + 5;
    input(KEY_LBUTTON, KEY_LBUTTON, KEY_LBUTTON);
    EXPECT_EQ(v.dragging, 1);
    mouse_y += 142;
    input(0, 0, KEY_LBUTTON);
    EXPECT_EQ(v.top, (v.drag_thumb_pos + 142) * 10000 / 568 * 100 / 10000);
    mouse_y += 1000; // past the end of the track
    input();
    EXPECT_EQ(v.top, 99);
    EXPECT_EQ(v.dragging, 0);
    // In keyboard mode the rows take the focus; up from the first row scrolls.
    key_kbd_mode = 1;
    input();
    ASSERT_NE(hit_current_item(v.hit), nullptr);
    EXPECT_EQ(v.highlight, 0);
    input(0, KEY_UP);
    EXPECT_EQ(v.top, 98);

    input(KEY_ESC);
    EXPECT_EQ(mes_log_is_open(), 0);
    EXPECT_EQ(v.hit, nullptr);
}

TEST_F(MesLog, AShortLogKeepsItsTopAndAFullThumb) {
    mes_log_open();
    EXPECT_EQ(rows(), (std::vector<int32_t>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(mes_log_view.thumb_len, 600);
    mes_log_close();
    add_lines(3);
    mes_log_open();
    MES_LOG_VIEW& v = mes_log_view;
    EXPECT_EQ(rows(), (std::vector<int32_t>{0, 1, 2, -1, -1, -1}));
    EXPECT_EQ(v.thumb_len, 600);
    EXPECT_EQ(v.thumb_pos, 0);
    input(0x20);
    EXPECT_EQ(v.top, 0);
    // A click on a row past the end does nothing.
    mouse_x = 600, mouse_y = 18 + 4 * 112 + 10;
    input(KEY_LBUTTON);
    EXPECT_EQ(v.highlight, 4);
    EXPECT_EQ(mes_log_is_open(), 1);
    mes_log_open(); // twice: nothing more
    mes_log_close();
    mes_log_close();
    EXPECT_EQ(mes_log_is_open(), 0);
}

TEST_F(MesLog, ARowWithAVoiceIsTintedAndReplaysIt) {
    mes_type_cgwin();
    mes_window_clear();
    mes_show_line("アリス「やあ」[V_TEST]");
    mes_show_line("いいてんき");
    const int32_t sprites = spr_count;
    ASSERT_EQ(voice_play("V_TEST"), 1);
    EXPECT_EQ(voice_is_finished(), 0);
    mes_log_open();
    MES_LOG_VIEW& v = mes_log_view;
    const MES_WINDOW& voiced = v.pages[v.row_page[0]].win;
    const MES_WINDOW& plain = v.pages[v.row_page[1]].win;
    EXPECT_EQ(voiced.text_spr->g, 192);
    EXPECT_EQ(voiced.text_spr->b, 192);
    EXPECT_EQ(voiced.text_spr->r, 255);
    EXPECT_EQ(plain.text_spr->g, 255);
    EXPECT_EQ(mes_log.records[0][OFF_MES_LOG_HAS_VOICE], 1);
    EXPECT_EQ(mes_log.records[1][OFF_MES_LOG_HAS_VOICE], 0);
    EXPECT_EQ(voice_is_finished(), 1); // redrawing the view stopped the voice

    // The highlight follows the mouse; confirm on the voiced row plays its voice, on the other row nothing.
    mouse_x = 600, mouse_y = 18 + 112 + 50;
    input(KEY_LBUTTON);
    EXPECT_EQ(v.highlight, 1);
    EXPECT_EQ(v.hl->y, 18 + 112);
    EXPECT_EQ(v.hl->visible, 1);
    EXPECT_EQ(voice_is_finished(), 1);
    mouse_y = 18 + 50;
    input(KEY_LBUTTON);
    EXPECT_EQ(v.highlight, 0);
    EXPECT_EQ(voiced.voice_started, 1);
    EXPECT_EQ(voice_is_finished(), 0);
    mouse_x = mouse_y = -1000;
    input();
    EXPECT_EQ(v.highlight, -1);
    EXPECT_EQ(v.hl->visible, 0);

    // While the view is open the main window stands still; closing it gives everything back and restores the
    // main window's layout.
    mes_window->shown = 1;
    mes_window_update();
    EXPECT_EQ(mes_window->type_col, 0);
    mes_window->shown = 0;
    input(KEY_RBUTTON);
    EXPECT_EQ(mes_log_is_open(), 0);
    EXPECT_EQ(spr_count, sprites);
    EXPECT_EQ(mes_window->x, 208);
    EXPECT_EQ(mes_window_cur, mes_window);
    EXPECT_EQ(mes_log.count, 2); // the pages added nothing to the log
}

} // namespace
