// The window table, its per-frame redraws and release countdowns, text drawn glyph by glyph, and direct mode.
#include "gfx/window_pool.hpp"

#include <cstdio>
#include <cstring>

#include "gfx/display_row.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "ui/toolkit/bitmap_font.hpp"

WIN_DATA win_table[kWinCount];
uint8_t win_suspended = 0;
uint8_t win_draw_mode2 = 0;
int32_t win_redraw_all = 0;

namespace {

int32_t cursor;

constexpr uint16_t kLineBreak = 'C' | 'R' << 8;
constexpr size_t kTextSize = sizeof(WIN_TEXT_LAYOUT::text);

bool direct_mode() {
    return win_suspended || win_draw_mode2;
}

// Counts the delay down; true when the window was released by it.
bool count_down(WIN_DATA* w) {
    if (!w->release_delay) return false;
    if (--w->release_delay == 0) win_release(w);
    return true;
}

void redraw(WIN_DATA* w) {
    if (w->draw_proc)
        w->draw_proc(w);
    else if (w->has_text)
        win_draw_text(w, &w->layout, 1);
}

// The drawing offsets and the layout's scale, put back when a window has drawn itself.
struct SavedOffsets {
    float x = engine_config.draw_offset_x, y = engine_config.draw_offset_y;
    float sx = engine_config.scale_x, sy = engine_config.scale_y;
    ~SavedOffsets() {
        engine_config.draw_offset_x = x;
        engine_config.draw_offset_y = y;
        engine_config.scale_x = sx;
        engine_config.scale_y = sy;
    }
};

} // namespace

void win_pool_clear() {
    std::memset(win_table, 0, sizeof(win_table));
    cursor = 0;
    win_redraw_all = 0;
    win_suspended = 0; // a new pool's windows draw themselves, whatever a display switch of the last run left
}

WIN_DATA* win_create(int32_t width, int32_t height, const char* name) {
    cursor = (cursor + 1) % kWinCount;
    for (int32_t i = 0; i < kWinCount; i++) {
        const int32_t index = (cursor + i) % kWinCount;
        if (index == 0 || win_table[index].used) continue;
        WIN_DATA* w = &win_table[index];
        std::memset(w, 0, sizeof(*w));
        w->index = index;
        w->used = 1;
        w->target = tex_create_target(width, height, name);
        if (w->target && w->target->texture) w->target->texture->Fill(0);
        return w;
    }
    return nullptr;
}

void win_release(WIN_DATA* w) {
    if (!w || !w->used) return;
    tex_release(w->target);
    for (TEX_DATA* t : w->extra_tex) tex_release(t);
    std::memset(w, 0, sizeof(*w));
}

int32_t win_count() {
    int32_t n = 0;
    for (const WIN_DATA& w : win_table) n += w.used ? 1 : 0;
    return n;
}

void win_set_text(WIN_DATA* w, FONT_SET* font, int32_t x, int32_t y, int32_t step_x, int32_t step_y, int32_t per_line,
                  const char* text) {
    if (!w) return;
    WIN_TEXT_LAYOUT& l = w->layout;
    w->has_text = 1;
    l.x = x, l.y = y, l.per_line = per_line, l.step_x = step_x, l.step_y = step_y;
    l.scale_x_pct = l.scale_y_pct = 100;
    std::snprintf(l.text, sizeof(l.text), "%s", text ? text : "");
    l.font = font;
    l.word1 = -1, l.word2 = 0;
    l.text_r = l.text_g = l.text_b = l.text_a = 255;
}

int32_t win_draw_text(WIN_DATA* w, const WIN_TEXT_LAYOUT* l, int32_t clear) {
    if (!w || !l) return 0;
    SPR_DATA s{};
    spr_reset(&s);
    s.r = l->text_r, s.g = l->text_g, s.b = l->text_b, s.a = l->text_a;
    s.style = w->direct_sprite;
    s.no_window_scale = small_window_mode() && (clear == 0 || clear == 1) && !direct_mode() ? 1 : 0;
    if (clear && w->target && w->target->texture) w->target->texture->Fill(0);
    if (l->per_line <= 0) return 0; // no line could hold a character

    // Units of two bytes, the first in the low half. A zero byte in either half ends the text, so that a text of
    // odd length never runs on into what an earlier, longer text left behind.
    size_t pos = 0;
    int32_t y = l->y, lines = 0;
    bool ended = false;
    while (!ended) {
        int32_t x = l->x;
        for (int32_t n = 0; n < l->per_line; n++) {
            if (pos + 1 >= kTextSize || l->text[pos] == 0) {
                ended = true;
                break;
            }
            const uint8_t lo = static_cast<uint8_t>(l->text[pos]), hi = static_cast<uint8_t>(l->text[pos + 1]);
            pos += 2;
            const uint16_t unit = static_cast<uint16_t>(lo | hi << 8);
            if (unit == kLineBreak) break;
            FONT_GLYPH g{};
            if (font_find_glyph(l->font, &g, unit)) {
                spr_set_texture(&s, g.tex);
                s.src_x = g.u, s.src_y = g.v, s.src_w = g.w, s.src_h = g.h;
                s.w = g.w * l->scale_x_pct / 100;
                s.h = g.h * l->scale_y_pct / 100;
                s.filter = l->scale_x_pct != 100 ? 1 : 0;
                s.x = x, s.y = y;
                spr_draw(&s);
            }
            x += l->step_x;
            if (hi == 0) {
                ended = true;
                break;
            }
        }
        y += l->step_y;
        lines++;
        if (pos + 1 >= kTextSize || l->text[pos] == 0) ended = true;
    }
    return l->step_y != 0 ? (y - l->y) / l->step_y : lines;
}

void win_update_all() {
    SavedOffsets saved;
    // A window's target holds its own pixels: neither offset nor scaled.
    engine_config.draw_offset_x = engine_config.draw_offset_y = 0;
    engine_config.scale_x = engine_config.scale_y = 1.0f;
    bool drawn = false;
    for (WIN_DATA& w : win_table) {
        if (!w.used || count_down(&w)) continue;
        if (!w.redraw && !win_redraw_all) continue;
        w.redraw = 0;
        // A window whose target was never made is not drawn: its content would land on the screen.
        if (!w.target || !w.target->texture) continue;
        Game3D::SetRenderTarget(w.target->texture);
        drawn = true;
        redraw(&w);
    }
    if (drawn) Game3D::SetRenderTarget(nullptr);
    if (win_redraw_all) win_redraw_all--;
}

void win_tick_all() {
    for (WIN_DATA& w : win_table)
        if (w.used) count_down(&w);
}

void win_draw_direct(TEX_DATA* target, SPR_DATA* sprite) {
    float ox = static_cast<float>(sprite->x), oy = static_cast<float>(sprite->y);
    if (small_window_mode()) {
        ox = static_cast<float>(sprite->x * disp_row_value(OFF_SYS_SAVE_DISP_PICTURE_W) / 1280);
        oy = static_cast<float>(sprite->y * disp_row_value(OFF_SYS_SAVE_DISP_PICTURE_H) / 720);
    }
    SavedOffsets saved;
    engine_config.draw_offset_x += ox * engine_config.scale_x;
    engine_config.draw_offset_y += oy * engine_config.scale_y;
    for (WIN_DATA& w : win_table) {
        if (!w.used || w.target != target) continue;
        w.direct_sprite = sprite;
        w.redraw = 0;
        if (w.draw_proc) {
            w.draw_proc(&w);
        } else if (w.has_text) {
            w.layout.text_r = sprite->r, w.layout.text_g = sprite->g, w.layout.text_b = sprite->b;
            w.layout.text_a = sprite->a;
            win_draw_text(&w, &w.layout, 1);
        }
        w.direct_sprite = nullptr;
    }
    if (win_redraw_all) win_redraw_all--;
}

// In the small windows every sprite is filtered; it is kept out of the window scaling unless the windows are drawing
// themselves directly.
int sprite_apply_small_window(SPR_DATA* spr) {
    int on = small_window_mode();
    if (on && spr) {
        spr->filter = 1;
        spr->no_window_scale = win_suspended == 0 && win_draw_mode2 == 0 ? 1 : 0;
    }
    return on;
}
