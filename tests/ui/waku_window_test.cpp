// Menu windows: the pool's round search, the size formula and the frame cut from the board, priorities by
// cursor kind, the text buffer's overflow, entries drawn by font size, typed text, title, cursor and row marks,
// and the text drawn straight onto the screen with its surface's zoom (on the real device against a picture too).
#include <gtest/gtest.h>

#include <cstdlib>

#include "png_file.hpp"
#include "screen_capture.hpp"
#include "shell/common/sys_save.hpp"
#include "ui_fixture.hpp"

namespace {

struct Waku : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
    }
    // Redraws the windows that asked for it and returns the glyphs drawn.
    std::vector<Quad> redraw() {
        nd()->clear_draws();
        win_update_all();
        return quads();
    }
};

TEST_F(Waku, The65thCreateIsRefusedAndTheSearchGoesOnAfterTheLastSlot) {
    WAKU_WINDOW* first[3];
    for (WAKU_WINDOW*& w : first) w = waku_create();
    EXPECT_EQ(first[2]->index, 2);
    waku_destroy(first[0]);
    EXPECT_EQ(waku_create()->index, 3); // not 0: the search resumes after the slot taken last
    while (waku_count_free() > 0) ASSERT_NE(waku_create(), nullptr);
    EXPECT_EQ(waku_create(), nullptr);
    waku_destroy(&waku_pool[40]);
    waku_destroy(&waku_pool[10]);
    EXPECT_EQ(waku_create()->index, 10); // from the slot after 0, the one taken last
    EXPECT_EQ(waku_create()->index, 40);
    EXPECT_EQ(waku_create(), nullptr);
    // A null window or a free slot is ignored by every operation.
    waku_destroy(nullptr);
    waku_show(nullptr);
    waku_set_pos(nullptr, 1, 1);
}

struct SizeCase {
    const char* name;
    int32_t font, columns, rows, extra_w, extra_h, chars, fixed_w;
    int32_t width, height;
};

TEST_F(Waku, SizeFormulaAndTheFrameQuadrants) {
    const SizeCase cases[] = {
        {"font 20, one column of 3 characters, two rows", 20, 1, 2, 0, 0, 3, 0, 76, 56},
        {"0 columns and rows count as 1", 20, 0, 0, 0, 0, 3, 0, 76, 36},
        {"extra cell size", 16, 2, 3, 4, 2, 2, 0, 88, 70},
        {"a fixed width replaces the formula", 20, 1, 2, 0, 0, 3, 77, 77, 56},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WAKU_WINDOW* w = waku_create();
        waku_set_width(w, c.fixed_w);
        waku_layout_grid(w, c.font, c.columns, c.rows, c.extra_w, c.extra_h, c.chars);
        EXPECT_EQ(w->width, c.width);
        EXPECT_EQ(w->height, c.height);
        waku_set_pos(w, 100, 200);
        const int32_t w2 = c.width / 2, h2 = c.height / 2;
        const int32_t want[4][4] = {{0, 0, 100, 200},
                                    {1024 - w2, 0, 100 + w2, 200},
                                    {0, 512 - h2, 100, 200 + h2},
                                    {1024 - w2, 512 - h2, 100 + w2, 200 + h2}};
        for (int q = 0; q < 4; q++) {
            const SPR_DATA* s = w->quad[q];
            EXPECT_EQ(s->src_x, want[q][0]);
            EXPECT_EQ(s->src_y, want[q][1]);
            EXPECT_EQ(s->x, want[q][2]);
            EXPECT_EQ(s->y, want[q][3]);
            EXPECT_EQ(s->w, w2);
            EXPECT_EQ(s->h, h2);
        }
        waku_destroy(w);
    }
    // An odd window is framed one pixel smaller than itself: 77 x 56 gives quadrants of 38 x 28.
    WAKU_WINDOW* w = waku_create();
    waku_set_width(w, 77);
    waku_layout_grid(w, 20, 1, 2, 0, 0, 3);
    waku_set_pos(w, 0, 0);
    EXPECT_EQ(w->quad[3]->x + w->quad[3]->w, 76);
    // A window that grows where it stands (a title set after its place) keeps its frame whole around it.
    waku_set_pos(w, 100, 200);
    waku_set_title(w, "たいとる");
    const int32_t h2 = w->height / 2;
    EXPECT_EQ(w->quad[2]->y, 200 + h2);
    EXPECT_EQ(w->quad[2]->src_y, 512 - h2);
    EXPECT_EQ(w->quad[3]->y + w->quad[3]->h, 200 + 2 * h2);
}

struct PriorityCase {
    const char* name;
    int32_t cursor_kind;
    bool canvas, marks;
    int32_t quad, cursor, text, mark;
};

TEST_F(Waku, PrioritiesByCursorKindCanvasAndMarks) {
    const PriorityCase cases[] = {
        {"plain", kCursorImage, false, false, 50, 51, 52, -1},
        {"with a canvas", kCursorImage, true, false, 50, 52, 52, -1},
        {"a bar cursor over a canvas", kCursorItemBar, true, false, 50, 51, 52, -1},
        {"row marks", kCursorImage, false, true, 50, 52, 53, 51},
        {"party marks", kCursorPartyBar, false, true, 50, 54, 52, 53},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        WAKU_WINDOW* w = waku_create();
        waku_layout_grid(w, 20, 1, 2, 0, 0, 3);
        w->cursor_kind = c.cursor_kind;
        if (c.canvas) waku_canvas_create(w);
        if (c.marks) waku_mark_create(w, 40, 20);
        waku_set_priority(w, 50);
        EXPECT_EQ(w->quad[0]->priority, c.quad);
        EXPECT_EQ(w->cursor->priority, c.cursor);
        EXPECT_EQ(w->text_sprite->priority, c.text);
        if (c.mark >= 0) {
            EXPECT_EQ(w->mark_left->priority, c.mark);
        }
        waku_destroy(w);
    }
}

TEST_F(Waku, AnEntryThatDoesNotFitIsDroppedWithTheRestAndLoggedOnce) {
    log_on();
    WAKU_WINDOW* w = waku_create();
    waku_layout_text(w, 20, 10, 4);
    waku_text_alloc(w, 100);
    waku_text_reset(w);
    waku_set_pos(w, 0, 0);
    waku_print(w, 0, 0, "ＡＢ"); // (4 + 38) & ~3 = 40 bytes
    waku_print(w, 0, 20, "ＣＤ");
    EXPECT_EQ(w->entry_count, 2);
    waku_print(w, 0, 40, "ＥＦ"); // 120 > 100: dropped
    waku_print(w, 0, 60, "Ｇ");   // would fit the 20 bytes left, but is dropped too
    EXPECT_EQ(w->entry_count, 2);
    waku_print(w, 0, 80, "Ｈ");
    EXPECT_EQ(redraw().size(), 4u); // the earlier entries are kept
    const std::string line = "waku_text_put : window 0 text buffer of 100 bytes full, entries dropped\n";
    const std::string log = log_text();
    ASSERT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line), log.rfind(line));
    waku_text_reset(w);
    waku_print(w, 0, 0, "Ｉ");
    EXPECT_EQ(w->entry_count, 1);
}

// A window of two entries at (100, 50): "ＡＢＣ" in the 20 font at (10, 4), "ＸＹ" in the 16 font at (10, 30).
WAKU_WINDOW* two_entry_window() {
    WAKU_WINDOW* w = waku_create();
    waku_layout_text(w, 20, 10, 4);
    waku_text_alloc(w, 1024);
    waku_text_put(w, 10, 4, 255, 255, 255, 255, "ＡＢＣ", 20);
    waku_text_put(w, 10, 30, 255, 255, 255, 255, "ＸＹ", 16);
    waku_set_pos(w, 100, 50);
    waku_set_priority(w, 10);
    waku_show(w);
    return w;
}

struct ZoomCase {
    const char* name;
    uint8_t direct;
    int32_t zoom_x, zoom_y;
    std::vector<float> xs; // the glyphs' left edges, "ＡＢＣ" then "ＸＹ"
    float first_y, second_y;
    float wide; // the glyph width against the unzoomed one
    float high;
};

// Drawn straight onto the screen, a window's text takes its surface's zoom: the entries' places and the glyphs'
// scales (an axis of 0 is not zoomed); drawn into the surface, the zoom is not used.
TEST_F(Waku, DrawnStraightOntoTheScreenTheTextTakesItsSurfacesZoom) {
    const ZoomCase cases[] = {
        {"into the surface: no zoom", 0, 150, 50, {10, 30, 50, 10, 26}, 4, 30, 1, 1},
        {"direct, no zoom: where the sprite stands", 1, 0, 0, {110, 130, 150, 110, 126}, 54, 80, 1, 1},
        {"direct, 150 by 50", 1, 150, 50, {115, 145, 175, 115, 139}, 52, 65, 1.5f, 0.5f},
        {"direct, 200 across only", 1, 200, 0, {120, 160, 200, 120, 152}, 54, 80, 2, 1},
    };
    std::vector<Quad> plain;
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        WAKU_WINDOW* w = two_entry_window();
        ASSERT_NE(w->surface, nullptr);
        EXPECT_EQ(w->surface->zoom_x_pct, 0); // a new text surface has no zoom
        EXPECT_EQ(w->surface->zoom_y_pct, 0);
        w->surface->zoom_x_pct = c.zoom_x;
        w->surface->zoom_y_pct = c.zoom_y;
        win_draw_mode2 = c.direct;
        nd()->clear_draws();
        if (c.direct)
            spr_draw(w->text_sprite);
        else
            win_update_all();
        const std::vector<Quad> q = quads();
        win_draw_mode2 = 0;
        ASSERT_EQ(q.size(), 5u);
        if (plain.empty()) plain = q;
        for (size_t i = 0; i < 5; i++) {
            EXPECT_EQ(q[i].x, c.xs[i]) << i;
            EXPECT_EQ(q[i].y, i < 3 ? c.first_y : c.second_y) << i;
            EXPECT_EQ(q[i].w, static_cast<float>(static_cast<int32_t>(plain[i].w * c.wide))) << i;
            EXPECT_EQ(q[i].h, static_cast<float>(static_cast<int32_t>(plain[i].h * c.high))) << i;
        }
        waku_destroy(w);
    }
}

// On the real device: the window drawn straight onto the screen, once as it stands and once with its text zoomed
// to 150 by 200 %, against a picture.
struct WakuOnScreen : Waku {
    bool real_device() const override { return true; }
};

TEST_F(WakuOnScreen, ZoomedTextDrawnStraightOntoTheScreenMatchesItsPicture) {
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W, 1280);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H, 720);
    two_entry_window(); // as it stands
    WAKU_WINDOW* zoomed = two_entry_window();
    waku_set_pos(zoomed, 100, 250);
    zoomed->surface->zoom_x_pct = 150;
    zoomed->surface->zoom_y_pct = 200;
    win_draw_mode2 = 1;
    Game3D::SetRenderTarget(nullptr);
    Game3D::ClearTarget(0xFF203040);
    ASSERT_TRUE(Game3D::BeginScene());
    spr_draw_all();
    Game3D::EndScene();
    win_draw_mode2 = 0;
    const std::vector<uint8_t> picture = capture_back_buffer();
    ASSERT_FALSE(picture.empty());
    const char* out = std::getenv("TEST_OUTPUT_DIR");
    write_png(std::string(out ? out : ".") + "/waku_zoom_drawn.png", kCaptureWidth, kCaptureHeight, picture);
    const std::string golden = std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/fixtures/ui/waku_zoom.png";
    if (std::getenv("QX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(write_png(golden, kCaptureWidth, kCaptureHeight, picture));
        return;
    }
    EXPECT_TRUE(matches_golden(picture, golden));
}

struct EntryCase {
    const char* name;
    int32_t font, fit;
    std::vector<float> xs;
    float glyph_w, glyph_h;
};

TEST_F(Waku, EntriesAreDrawnByTheirFontSize) {
    const EntryCase cases[] = {
        {"size 12 without fit width: 60 % of the 20 font, 12 px a character", 12, 0, {10, 22, 34}, 12, 16},
        {"size 12 with a fit width large enough: 70 %", 12, 500, {10, 24, 38}, 14, 16},
        {"size 12 squeezed below 70 %", 12, 30, {10, 20, 30}, 10, 16},
        {"size 16", 16, 0, {10, 26, 42}, 21, 21},
        {"size 20 squeezed by its fit width", 20, 30, {10, 20, 30}, 10, 21},
        {"size 24 takes the 26 font and ignores the fit width", 24, 30, {10, 36, 62}, 26, 26},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        WAKU_WINDOW* w = waku_create();
        waku_layout_text(w, 20, 10, 4);
        waku_text_alloc(w, 1024);
        if (c.fit) waku_text_fit_on(c.fit);
        waku_text_color(255, 0, 0, 255);
        waku_text_put(w, 10, 4, 255, 0, 0, 255, "ＡＢＣ", c.font);
        waku_text_fit_off();
        waku_text_color_reset();
        std::vector<Quad> q = redraw();
        ASSERT_EQ(q.size(), 3u);
        for (int i = 0; i < 3; i++) EXPECT_EQ(q[i].x, c.xs[i]) << i;
        EXPECT_EQ(q[0].w, c.glyph_w);
        EXPECT_EQ(q[0].h, c.glyph_h);
        EXPECT_EQ(q[0].colour, 0xFFFF0000u);
        waku_destroy(w);
    }
}

TEST_F(Waku, TypedTextWrapsAtTheColumnsAndBreaksAtCR) {
    WAKU_WINDOW* w = waku_create();
    waku_layout_text(w, 20, 3, 4);
    waku_text_alloc(w, 4096);
    waku_text_write(w, "ＡＢＣＤ");
    waku_text_write(w, "CR");
    waku_text_write(w, "Ｅ"); // a write ending in "CR" makes the next one start a row lower
    std::vector<Quad> q = redraw();
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[2].x, 48);
    EXPECT_EQ(q[3].x, 8); // the fourth wraps
    EXPECT_EQ(q[3].y, 28);
    EXPECT_EQ(q[4].x, 8);
    EXPECT_EQ(q[4].y, 48);
}

TEST_F(Waku, TitleAndSeparatorLine) {
    WAKU_WINDOW* w = waku_create();
    waku_layout_grid(w, 26, 1, 2, 0, 0, 4);
    waku_text_alloc(w, 4096);
    waku_set_title(w, nullptr);
    EXPECT_STREQ(w->title, "だみー");
    EXPECT_EQ(w->margin_t, 8 + 3 + 26 + 7);
    EXPECT_EQ(w->height, 52 + 8 + 44);
    EXPECT_EQ(w->line.ofs_y, 37);
    EXPECT_EQ(w->line.w, w->width - 4);
    waku_set_pos(w, 100, 100);
    waku_set_priority(w, 10);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    waku_items_end(w); // draws the title centred
    waku_show(w);
    EXPECT_EQ(w->line.sprite->y, 137);
    EXPECT_TRUE(w->line.sprite->visible);
    std::vector<Quad> q = redraw();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].x, 120 / 2 - 3 * 26 / 2);
    EXPECT_EQ(q[0].y, 8);
    // A title longer than its store is cut on a character boundary.
    std::string longer;
    for (int i = 0; i < 200; i++) longer += "あ";
    waku_set_title(w, ("A" + longer).c_str());
    EXPECT_EQ(std::strlen(w->title), 255u);
}

TEST_F(Waku, CursorFollowsItemsAndMarksFollowValues) {
    WAKU_WINDOW* w = waku_create();
    waku_layout_grid(w, 20, 2, 2, 10, 4, 3);
    waku_text_alloc(w, 4096);
    waku_set_cursor_offset(w, -4);
    waku_set_pos(w, 200, 100);
    waku_set_priority(w, 30);
    waku_items_begin(w);
    waku_grid_begin(w, "GRID");
    for (int i = 0; i < 4; i++) waku_add_item(w, i, 10 + i, 0, "ＡＢ");
    waku_items_end(w);
    waku_show(w);
    ASSERT_EQ(w->hit->count, 4);
    const HIT_DATA& it = w->hit->items[3];
    EXPECT_EQ(it.x, 200 + (60 + 10) + 8);
    EXPECT_EQ(it.y, 100 + 24 + 8);
    EXPECT_EQ(it.w, 60);
    EXPECT_EQ(it.h, 24);
    EXPECT_STREQ(it.name, "GRID_1_1");
    EXPECT_STREQ(it.up, "GRID_1_0");
    EXPECT_EQ(it.owner, w);
    // The mouse enters item 3: the cursor moves there and shows; leaving hides it unless kept.
    key_kbd_mode = 0;
    mouse_x = it.x + 5, mouse_y = it.y + 5;
    hit_update();
    EXPECT_EQ(w->cursor->x, it.x - 4);
    EXPECT_EQ(w->cursor->y, it.y);
    EXPECT_TRUE(w->cursor->visible);
    mouse_x = 0, mouse_y = 0;
    hit_update();
    EXPECT_FALSE(w->cursor->visible);
    w->cursor_keep = 1;
    mouse_x = it.x + 5, mouse_y = it.y + 5;
    hit_update();
    mouse_x = 0;
    hit_update();
    EXPECT_TRUE(w->cursor->visible);

    waku_mark_create(w, 40, 20);
    waku_mark_update(w, 12);
    EXPECT_TRUE(w->mark_left->visible);
    EXPECT_EQ(w->mark_left->x, w->hit->items[2].x - 4);
    EXPECT_EQ(w->mark_right->x, w->hit->items[2].x - 4 + 20);
    EXPECT_EQ(w->mark_right->src_x, 256 - 20);
    waku_mark_update(w, 99); // no item carries it: both hidden
    EXPECT_FALSE(w->mark_left->visible);
    EXPECT_FALSE(w->mark_right->visible);

    waku_color_grey(w);
    EXPECT_EQ(w->quad[0]->r, 128);
    EXPECT_EQ(w->text_sprite->g, 128);
    waku_color_normal(w);
    EXPECT_EQ(w->quad[0]->r, 255);

    // Destroying gives back every sprite, the group and the buffer; the surface goes two frames later.
    WIN_DATA* surface = w->surface;
    waku_hide(w);
    waku_destroy(w);
    EXPECT_EQ(spr_count, 0);
    EXPECT_EQ(surface->release_delay, 2);
    win_update_all();
    win_update_all();
    EXPECT_FALSE(surface->used);
}

} // namespace
