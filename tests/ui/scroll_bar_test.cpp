// Scroll bars: knob size and position, the parts cut from the bar image, wheel notches, buttons, the track, a
// knob drag with the mouse, page and row keys with wrap through a menu window, and the display-only list bar.
#include <gtest/gtest.h>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "ui/toolkit/list_bar.hpp"
#include "ui_fixture.hpp"

namespace {

struct ScrollBar : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
    }
    // A vertical bar at (100, 50) whose track is `track` pixels long.
    SCROLL_BAR* tate(int32_t steps, int32_t track, int32_t page = 5) {
        SCROLL_BAR* b = bar_alloc();
        bar_setup_tate(b, page, steps, 100, 50, track + 44, 20);
        return b;
    }
    // One frame of input: the words as given, everything else at rest.
    static void frame(uint32_t trg, uint32_t hold, uint32_t rep, uint32_t fn_rep = 0) {
        key_trg = trg, key_hold = hold, key_rep = rep, key_fn_rep = fn_rep;
    }
};

struct KnobCase {
    int32_t track, steps, position;
    int32_t knob, offset;
};

TEST_F(ScrollBar, KnobSizeAndPosition) {
    const KnobCase cases[] = {
        {100, 10, 9, 32, 68},   // 100 / 10 = 10 is raised to 32
        {100, 10, 0, 32, 0},    //
        {100, 100, 99, 32, 68}, // as many steps as pixels
        {100, 300, 150, 32, 34}, {100, 2, 1, 50, 50},
        {100, 4, 2, 32, 45},     {100, 1, 0, 100, 0}, // one step: the knob fills the track
        {20, 5, 4, 20, 0},                            // a track shorter than the least knob
    };
    for (const KnobCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.track << " px, " << c.steps << " steps at " << c.position);
        SCROLL_BAR* b = tate(c.steps, c.track);
        b->position = c.position;
        bar_redraw(b);
        EXPECT_EQ(b->knob_len, c.knob);
        EXPECT_EQ(b->knob_ofs, c.offset);
        EXPECT_EQ(b->knob1->y, 50 + 22 + c.offset);
        EXPECT_EQ(b->knob1->h + b->knob2->h, c.knob);
        EXPECT_EQ(b->knob2->y, b->knob1->y + c.knob / 2);
        bar_free(b);
    }
}

TEST_F(ScrollBar, PartsAreCutFromTheBarImage) {
    SCROLL_BAR* b = tate(10, 100);
    EXPECT_EQ(b->part1->src_y, 0);
    EXPECT_EQ(b->part1->h, 22 + 50);
    EXPECT_EQ(b->part2->y, 50 + 144 - 22 - 50);
    EXPECT_EQ(b->part2->src_y, 512 - 22 - 50);
    EXPECT_EQ(b->knob1->src_x, 32);
    EXPECT_EQ(b->knob2->src_y, 512 - 16);
    EXPECT_EQ(b->part1->priority, 21);
    EXPECT_TRUE(b->knob2->visible);
    SCROLL_BAR* y = bar_alloc();
    bar_setup_yoko(y, 10, 200, 600, 144);
    EXPECT_EQ(y->priority, 74);
    EXPECT_EQ(y->page, 15);
    EXPECT_EQ(y->part2->src_x, 1024 - 22 - 50);
    EXPECT_EQ(y->knob1->src_y, 32);
    EXPECT_EQ(y->knob1->h, 21);
}

TEST_F(ScrollBar, WheelButtonsAndTrack) {
    SCROLL_BAR* b = tate(20, 100);
    b->position = 10;
    mouse_x = 300, mouse_y = 300; // inside the wheel area, outside the bar
    const struct {
        int32_t delta;
        uint32_t bit;
        int32_t position;
    } wheel[] = {{59, KEY_WHEEL_DOWN, 10}, {60, KEY_WHEEL_DOWN, 11}, {120, KEY_WHEEL_UP, 10}, {240, KEY_WHEEL_UP, 8}};
    for (const auto& w : wheel) {
        mouse_wheel_delta = w.bit == KEY_WHEEL_UP ? w.delta : -w.delta;
        frame(0, w.bit, 0);
        bar_input_tate(b, 0, 1280, 5, 0);
        EXPECT_EQ(b->position, w.position) << w.delta;
    }
    mouse_wheel_delta = 240;
    frame(0, KEY_WHEEL_UP, 0);
    EXPECT_EQ(bar_input_tate(b, 0, 200, 5, 0), 0); // the mouse is right of the wheel area
    mouse_wheel_delta = 0;

    mouse_x = 105, mouse_y = 55; // the first button: each repeat of the held click steps
    frame(0, KEY_LBUTTON, KEY_LBUTTON);
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 5, 0), 1);
    EXPECT_EQ(b->position, 7);
    mouse_y = 50 + 144 - 5; // the second button
    bar_input_tate(b, 0, 1280, 5, 0);
    EXPECT_EQ(b->position, 8);
    mouse_y = 72 + 75; // the track below the knob: three quarters down
    frame(KEY_LBUTTON, KEY_LBUTTON, 0);
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 5, 0), 1);
    EXPECT_EQ(b->position, 15);
    frame(0, 0, 0);
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 5, 0), 0);
}

TEST_F(ScrollBar, DraggingTheKnobWithTheMouse) {
    SCROLL_BAR* b = tate(10, 100);
    mouse_x = 105, mouse_y = 72 + 10; // on the knob at position 0
    frame(KEY_LBUTTON, KEY_LBUTTON, 0);
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 5, 0), 2);
    EXPECT_EQ(b->dragging, 1);
    EXPECT_EQ(hit_off, 1);
    mouse_y += 34; // half of the free 68 pixels
    frame(0, KEY_LBUTTON, 0, 0x2);
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 5, 0), 1);
    EXPECT_EQ(b->position, 5); // 34 x 10000 / 68 x 10 / 10000; the PageDown is ignored while dragging
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 5, 0), 2); // held still
    mouse_y += 500;
    bar_input_tate(b, 0, 1280, 5, 0);
    EXPECT_EQ(b->position, 9);
    frame(0, 0, 0); // the button is let go
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 5, 0), 0);
    EXPECT_EQ(b->dragging, 0);
    EXPECT_EQ(hit_off, 0);
    // A bar freed in the middle of a drag gives the hit areas back.
    mouse_y = 72 + b->knob_ofs + 2;
    frame(KEY_LBUTTON, KEY_LBUTTON, 0);
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 5, 0), 2);
    bar_free(b);
    EXPECT_EQ(hit_off, 0);
}

TEST_F(ScrollBar, PageKeysAndRange) {
    SCROLL_BAR* b = tate(30, 100);
    key_kbd_mode = 1;
    frame(0, 0, 0, 0x2); // PageDown
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 7, 0), 1);
    EXPECT_EQ(b->position, 7);
    frame(0, 0, 0x200000); // a paging button
    bar_input_tate(b, 0, 1280, 7, 0);
    EXPECT_EQ(b->position, 14);
    frame(0, 0, 0, 0x2);
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 0, 0), 0); // no page step: keys are not read
    key_kbd_mode = 0;
    frame(0, 0, 0, 0x1);
    EXPECT_EQ(bar_input_tate(b, 0, 1280, 7, 0), 0); // the mouse was used last
    bar_set_range(b, 5, 5);
    EXPECT_EQ(b->position, 4);
    EXPECT_EQ(b->steps, 5);
    // Eight bars at most.
    int n = 1;
    while (bar_alloc()) n++;
    EXPECT_EQ(n, kScrollBarCount);
    bar_input_tate(nullptr, 0, 1, 1, 0);
    bar_redraw(nullptr);
}

// A list window of 5 visible rows over 12 rows, with its bar.
struct Wrap : ScrollBar {
    void SetUp() override {
        ScrollBar::SetUp();
        w = waku_create();
        waku_layout_grid(w, 20, 1, 5, 0, 0, 6);
        waku_text_alloc(w, 4096);
        waku_set_pos(w, 100, 100);
        waku_items_begin(w);
        waku_grid_begin(w, "LIST");
        for (int i = 0; i < 5; i++) waku_add_item(w, i, i, 0, "ＡＢ");
        w->hit->wrap_rows = 0; // a list: the cursor stops at its ends, where the bar takes over
        waku_items_end(w);
        w->bar = bar = bar_alloc();
        bar_setup_tate(bar, 5, 8, 300, 100, 144, 20);
        key_kbd_mode = 1;
    }
    WAKU_WINDOW* w = nullptr;
    SCROLL_BAR* bar = nullptr;
};

TEST_F(Wrap, UpOnTheTopRowWrapsToTheEnd) {
    w->hit->current = 0;
    frame(0, 0, KEY_UP);
    int32_t row = -1;
    EXPECT_EQ(waku_scroll_input(w, bar, 0, 1280, 5, &row, 1), 1);
    EXPECT_EQ(bar->position, 7);
    EXPECT_EQ(row, 7 + 5 - 1);
    EXPECT_EQ(key_rep & KEY_UP, 0u); // the move is taken by the bar, not by the hit areas
}

TEST_F(Wrap, DownOnTheLastRowWrapsToTheTop) {
    bar->position = 7;
    w->hit->current = 4;
    frame(0, 0, KEY_DOWN);
    int32_t row = -1;
    EXPECT_EQ(waku_scroll_input(w, bar, 0, 1280, 5, &row, 1), 1);
    EXPECT_EQ(bar->position, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(w->hit->current, -1);
}

TEST_F(Wrap, WithoutWrapTheEdgeScrollsOneRow) {
    bar->position = 3;
    w->hit->current = 4;
    frame(0, 0, KEY_DOWN);
    int32_t row = -1;
    EXPECT_EQ(waku_scroll_input(w, bar, 0, 1280, 5, &row, 0), 1);
    EXPECT_EQ(bar->position, 4);
    EXPECT_EQ(row, -1);
    w->hit->current = 2; // not at the edge: the hit areas move, the bar stays
    frame(0, 0, KEY_DOWN);
    EXPECT_EQ(waku_scroll_input(w, bar, 0, 1280, 5, &row, 0), 0);
    // The bar goes with its window.
    waku_destroy(w);
    EXPECT_EQ(bar->used, 0);
}

TEST_F(ScrollBar, MouseRectangleEdges) {
    const struct { int32_t x, y, in; } cases[] = {{10, 0, 1}, {0, 10, 0}, {0, 0, 1}, {11, 5, 0}, {5, 9, 1}, {-1, 5, 0}};
    for (const auto& c : cases) {
        mouse_x = c.x, mouse_y = c.y;
        EXPECT_EQ(ui_mouse_in_rect(0, 0, 10, 10), c.in) << c.x << "," << c.y;
    }
    EXPECT_EQ(ui_origin_x(), 320);
    EXPECT_EQ(ui_origin_y(), 2);
}

TEST_F(ScrollBar, ListBarMirrorsItsList) {
    std::vector<uint8_t> para(SP::SIZE, 0);
    sys_para = para.data();
    plat::wr_u32(sys_para, SP::OFF_LIST_VIEW, 10);     // first visible row
    plat::wr_u32(sys_para, SP::OFF_LIST_VIEW + 4, 30); // rows
    LIST_BAR lb;
    list_bar_create(&lb, kListUnits, 894, 108, 430, 5);
    list_bar_update(&lb);
    EXPECT_EQ(lb.knob_len, 430 * 5 / 30);
    EXPECT_EQ(lb.knob_ofs, (430 - 71) * 10 / 25 + 108);
    EXPECT_TRUE(lb.knob1->visible);
    EXPECT_EQ(lb.knob2->src_y, 253 - 36);
    EXPECT_EQ(lb.body1->y, 108 - 40);
    EXPECT_EQ(lb.body2->src_y, 512 - (215 + 40));
    // The paged layout reads the paged view.
    plat::wr_u8(sys_para, SP::OFF_LIST_LAYOUT_MODE, 1);
    plat::wr_u32(sys_para, SP::OFF_PAGED_ROWS, 3);
    list_bar_update(&lb);
    EXPECT_EQ(lb.knob_len, 0); // three rows fit the page: no knob, the body still shown
    EXPECT_FALSE(lb.knob1->visible);
    EXPECT_TRUE(lb.body1->visible);
    mouse_x = 900, mouse_y = 108 - 10;
    EXPECT_EQ(list_bar_zone(&lb), 1);
    mouse_y = 108 + 430 + 10;
    EXPECT_EQ(list_bar_zone(&lb), 2);
    mouse_y = 300;
    EXPECT_EQ(list_bar_zone(&lb), 3);
    // The room palette shows what its screen tells.
    int32_t first = 2, rows = 12;
    list_bar_source(kListRoomPalette, &first, &rows);
    LIST_BAR room;
    list_bar_create(&room, kListRoomPalette, 1260, 108, 430, 5);
    list_bar_update(&room);
    EXPECT_EQ(room.knob_len, 430 * 5 / 12);
    EXPECT_EQ(list_bar_zone(&room), 0);
    mouse_x = 1262, mouse_y = room.knob_ofs + 1;
    EXPECT_EQ(list_bar_zone(&room), 4);
    list_bar_source(kListRoomPalette, nullptr, nullptr);
    list_bar_hide(&room);
    EXPECT_FALSE(room.body1->visible);
    list_bar_release(&room);
    list_bar_release(&lb);
    EXPECT_EQ(spr_count, 0);
    sys_para = nullptr;
}

} // namespace
