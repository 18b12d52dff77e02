// Off-screen windows on the null device: the table and its cursor, redraws only on request (or while the
// redraw-all counter runs), release countdowns, text drawn glyph by glyph with "CR" breaks through a stand-in
// font sheet, and direct mode drawing the window where its sprite stands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/critical_section.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/gpu/null_device.hpp"
#include "pool_fixture.hpp"
#include "shell/common/memory.hpp"
#include "ui/toolkit/bitmap_font.hpp"

namespace {

namespace gpu = plat::gpu;

// Full-width A to L as two-byte units, the first byte in the low half.
uint16_t full_width(int i) {
    return static_cast<uint16_t>(0x82 | (0x60 + i) << 8);
}
std::string full_width_text(int from, int count) {
    std::string s;
    for (int i = from; i < from + count; i++) s += "\x82", s += static_cast<char>(0x60 + i);
    return s;
}

struct WindowPool : PoolFixture {
    void SetUp() override {
        PoolFixture::SetUp();
        spr_pool_clear();
        win_pool_clear();
        win_suspended = win_draw_mode2 = 0;
        sheet = tex_alloc(0);
        {
            CSectionLock guard(texture_lock);
            sheet->texture = texture_mgr->Create(64, 64, 12);
        }
        sheet->width = sheet->height = 64;
        // One sheet of 16-pixel cells whose glyph map holds the twelve characters from the second cell on.
        font = &font_sets[7];
        *font = FONT_SET{};
        font->used = 1;
        font->glyph_w = font->glyph_h = font->pitch_x = font->pitch_y = 16;
        FONT_SHEET& s = font->sheets[0];
        s.used = 1;
        s.tex = sheet;
        s.map = static_cast<uint16_t*>(mem_alloc(kGlyphMapEntries * sizeof(uint16_t), "vg_font"));
        std::memset(s.map, 0, kGlyphMapEntries * sizeof(uint16_t));
        for (int i = 0; i < 12; i++) s.map[full_width(i)] = static_cast<uint16_t>((i + 1) / 4 << 8 | (i + 1) % 4);
        nd()->clear_draws();
    }
    // A window holding two characters, and the sprite that shows its target at (100, 50).
    WIN_DATA* text_window() {
        WIN_DATA* w = win_create(256, 64, "text");
        win_set_text(w, font, 10, 5, 24, 20, 10, full_width_text(0, 2).c_str());
        return w;
    }
    static SPR_DATA showing(WIN_DATA* w) {
        SPR_DATA show{};
        spr_reset(&show);
        spr_set_texture(&show, w->target);
        spr_fit_texture(&show);
        show.x = 100, show.y = 50;
        return show;
    }
    void TearDown() override {
        mem_free(font->sheets[0].map);
        *font = FONT_SET{};
        win_suspended = win_draw_mode2 = 0;
        win_redraw_all = 0;
        for (WIN_DATA& w : win_table) win_release(&w);
        PoolFixture::TearDown();
    }
    static gpu::NullDevice* nd() { return gpu::as_null_device(Game3D::device); }
    // The top-left corners of the quads drawn since the last call (screen transform undone).
    static std::vector<std::pair<float, float>> corners() {
        std::vector<std::pair<float, float>> out;
        for (const gpu::DrawRecord& d : nd()->draws()) {
            float x, y;
            std::memcpy(&x, d.vertices.data(), 4);
            std::memcpy(&y, d.vertices.data() + 4, 4);
            out.push_back({x + 0.5f, y + 0.5f});
        }
        nd()->clear_draws();
        return out;
    }
    TEX_DATA* sheet = nullptr;
    FONT_SET* font = nullptr;
};

TEST_F(WindowPool, WindowsComeFromTheCursorWithAClearedTarget) {
    WIN_DATA* first = win_create(300, 100, "menu");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 1);
    ASSERT_NE(first->target, nullptr);
    EXPECT_EQ(first->target->render_target, 1);
    EXPECT_STREQ(first->target->name, "menu");
    EXPECT_EQ(first->target->width, 300);
    std::vector<WIN_DATA*> w = {first};
    for (int i = 0; i < 4; i++) w.push_back(win_create(8, 8, "w"));
    win_release(w[2]);
    win_release(w[2]);
    win_release(nullptr);
    EXPECT_EQ(win_count(), 4);
    EXPECT_EQ(win_create(8, 8, "w")->index, 6); // not 3: the cursor moved on
    int more = 0;
    while (win_create(8, 8, "w")) more++;
    EXPECT_EQ(win_count(), 191);
    EXPECT_EQ(more, 186);
    EXPECT_FALSE(win_table[0].used);
}

int32_t redraws;
WIN_DATA* last_redrawn;
bool target_was_own, offsets_were_zero;
void count_redraw(WIN_DATA* w) {
    redraws++;
    last_redrawn = w;
    target_was_own = Game3D::currentTarget == w->target->texture;
    offsets_were_zero = engine_config.draw_offset_x == 0 && engine_config.draw_offset_y == 0;
}

TEST_F(WindowPool, RedrawnOnlyWhenAskedOrWhileTheCounterRuns) {
    WIN_DATA* a = win_create(64, 64, "a");
    WIN_DATA* b = win_create(64, 64, "b");
    a->draw_proc = b->draw_proc = count_redraw;
    redraws = 0;
    engine_config.draw_offset_y = 40;
    win_update_all();
    EXPECT_EQ(redraws, 0);
    b->redraw = 1;
    win_update_all();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(last_redrawn, b);
    EXPECT_TRUE(target_was_own);
    EXPECT_TRUE(offsets_were_zero);
    EXPECT_EQ(b->redraw, 0);
    EXPECT_EQ(Game3D::currentTarget, nullptr); // the back buffer again
    EXPECT_EQ(engine_config.draw_offset_y, 40);
    win_update_all();
    EXPECT_EQ(redraws, 1);

    win_redraw_all = 2;
    win_update_all();
    win_update_all();
    win_update_all();
    EXPECT_EQ(redraws, 5); // both windows in the two counted frames
    EXPECT_EQ(win_redraw_all, 0);

    { // a target whose texture was not made is never drawn into (it would land on the screen)
        CSectionLock guard(texture_lock);
        a->target->texture->Release();
        a->target->texture = nullptr;
    }
    a->redraw = 1;
    win_update_all();
    EXPECT_EQ(redraws, 5);
    EXPECT_EQ(a->redraw, 0);
    engine_config.draw_offset_y = 0;
}

TEST_F(WindowPool, ReleaseCountdownsInEitherFramePass) {
    for (void (*pass)() : {win_update_all, win_tick_all}) {
        WIN_DATA* w = win_create(8, 8, "w");
        w->draw_proc = count_redraw;
        w->redraw = 1;
        w->release_delay = 3;
        redraws = 0;
        const int before = tex_count;
        pass();
        pass();
        EXPECT_TRUE(w->used);
        pass();
        EXPECT_FALSE(w->used);
        EXPECT_EQ(tex_count, before - 1);
        EXPECT_EQ(redraws, 0); // a window counting down is not redrawn
    }
    WIN_DATA* w = win_create(8, 8, "w");
    w->draw_proc = count_redraw;
    w->redraw = 1;
    win_tick_all();
    EXPECT_EQ(redraws, 0); // ticking never redraws
}

struct TextCase {
    const char* name;
    std::string text;
    int32_t per_line, line_step;
    std::vector<std::pair<float, float>> glyphs; // top-left corners
    int32_t lines;
};

TEST_F(WindowPool, TextIsDrawnGlyphByGlyphWithBreaks) {
    const std::vector<TextCase> cases = {
        {"CR breaks the line",
         full_width_text(0, 2) + "CR" + full_width_text(2, 1),
         10,
         20,
         {{10, 5}, {34, 5}, {10, 25}},
         2},
        {"a full line wraps", full_width_text(0, 12), 10, 20, {}, 2},
        {"a missing glyph leaves a gap",
         full_width_text(0, 1) + "\x81\x40" + full_width_text(1, 1),
         10,
         20,
         {{10, 5}, {58, 5}},
         1},
        {"odd length ends at its last byte", full_width_text(0, 1) + "A", 10, 20, {{10, 5}}, 1},
        {"a line step of 0 counts lines", full_width_text(0, 3), 2, 0, {{10, 5}, {34, 5}, {10, 5}}, 2},
    };
    WIN_DATA* w = win_create(256, 64, "text");
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A longer text first, so that a short one cannot read on into what it left.
        win_set_text(w, font, 10, 5, 24, c.line_step, c.per_line, full_width_text(0, 12).c_str());
        win_set_text(w, font, 10, 5, 24, c.line_step, c.per_line, c.text.c_str());
        EXPECT_EQ(w->layout.text_a, 255);
        EXPECT_EQ(w->layout.scale_x_pct, 100);
        EXPECT_EQ(w->layout.word1, -1);
        EXPECT_EQ(w->redraw, 0);
        nd()->clear_draws();
        EXPECT_EQ(win_draw_text(w, &w->layout, 1), c.lines);
        std::vector<std::pair<float, float>> got = corners();
        if (c.glyphs.empty()) {
            ASSERT_EQ(got.size(), 12u);
            EXPECT_EQ(got[9], (std::pair<float, float>{10 + 9 * 24, 5}));
            EXPECT_EQ(got[10], (std::pair<float, float>{10, 25}));
        } else {
            EXPECT_EQ(got, c.glyphs);
        }
    }
    std::string long_text(600, 'x');
    win_set_text(w, font, 0, 0, 8, 8, 100, long_text.c_str());
    EXPECT_EQ(std::strlen(w->layout.text), 511u);
}

// A display switch leaves the windows drawing themselves where their sprites stand; a pool cleared afterwards (the
// game started again in one process) shows its windows' targets again.
TEST_F(WindowPool, AClearedPoolShowsItsWindowsTargetsWhateverASwitchLeft) {
    win_suspended = 1; // as a display switch of the run before left it
    win_pool_clear();
    WIN_DATA* w = text_window();
    SPR_DATA show = showing(w);
    w->redraw = 1;
    spr_draw(&show);
    EXPECT_EQ(corners(), (std::vector<std::pair<float, float>>{{100, 50}})); // the target, not its two glyphs
}

TEST_F(WindowPool, DirectModeDrawsTheWindowWhereItsSpriteStands) {
    WIN_DATA* w = text_window();
    SPR_DATA show = showing(w);
    show.r = 200, show.g = 0, show.b = 0;

    spr_draw(&show); // not in direct mode: the target itself is drawn
    EXPECT_EQ(corners(), (std::vector<std::pair<float, float>>{{100, 50}}));

    win_suspended = 1;
    win_redraw_all = 2;
    w->redraw = 1;
    spr_draw(&show);
    const auto& d = nd()->draws();
    ASSERT_EQ(d.size(), 2u);
    uint32_t colour;
    std::memcpy(&colour, d[0].vertices.data() + 16, 4);
    EXPECT_EQ(colour, 0xFFC80000u); // the showing sprite's colour
    EXPECT_EQ(corners(), (std::vector<std::pair<float, float>>{{110, 55}, {134, 55}}));
    EXPECT_EQ(w->layout.text_r, 200);
    EXPECT_EQ(w->direct_sprite, nullptr);
    EXPECT_EQ(w->redraw, 0);
    EXPECT_EQ(win_redraw_all, 1);
    EXPECT_EQ(engine_config.draw_offset_x, 0);

    w->draw_proc = count_redraw;
    redraws = 0;
    win_draw_mode2 = 1, win_suspended = 0;
    spr_draw(&show);
    EXPECT_EQ(redraws, 1);
}

} // namespace
