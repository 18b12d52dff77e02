// The log view: six log lines at a time over a darkened screen, each drawn by a page of its own (a message window
// of the log-page kind), the scroll bar on the right edge, the highlighted row and voice replay on confirm.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/mes_log.hpp"
#include "ui/message/mes_shared.hpp"
#include "ui/toolkit/sprite_cut.hpp"

// Shows six rows of the log, starting at line top. mes_log_open builds the sprites, hit area and
// pages and draws once; mes_log_input then changes top from keys, wheel and bar, and mes_log_draw
// turns the new top into row lines, thumb and page texts. The pages are message windows, so the
// code points mes_window_cur at a page before the message calls and back at the main window
// afterwards. mes_log_close releases what opening made and gives the main window its layout back.
MES_LOG_VIEW mes_log_view;

namespace {

constexpr int32_t kBarX = 1259, kBarW = 21;
constexpr int32_t kTrackTop = 38;
constexpr int32_t kBarPictureH = 720;
constexpr int32_t kThumbSourceX = 32;
constexpr int32_t kThumbMin = 32;
constexpr int32_t kRowTop = 18, kRowH = 112;
constexpr int32_t kPageX = 208, kPageInsetX = 120, kPageInsetY = 16;
constexpr uint32_t kWheelUp = 0x10, kWheelDown = 0x20;
constexpr uint32_t kPageUpOne = 0x100000, kPageDownOne = 0x200000, kPageUpFive = 0x400000, kPageDownFive = 0x800000;

MES_LOG_VIEW& v = mes_log_view;

bool is_open() {
    return mes_window && mes_window->log_open;
}

int32_t row_y(int32_t k) {
    return kRowTop + kRowH * k;
}

// The right and bottom edges lie outside, so y 37 hits the up button and y 38 the track, not both.
bool mouse_in(const MES_RECT& r) {
    return mouse_x >= r.x && mouse_x < r.x + r.w && mouse_y >= r.y && mouse_y < r.y + r.h;
}

void clear_state() {
    std::memset(static_cast<void*>(&v), 0, sizeof(v));
    v.up = {kBarX, 0, kBarW, kTrackTop};
    v.down = {kBarX, 720 - kTrackTop, kBarW, kTrackTop};
    v.track = {kBarX, kTrackTop, kBarW, kMesLogTrack};
    // Zero is a real row, line and page, so after the memset these fields must be set to -1 to
    // mean none.
    v.highlight = -1;
    for (int32_t k = 0; k < kMesLogRows; k++) {
        v.row_line[k] = v.row_page[k] = -1;
        v.pages[k].line = -1;
    }
}

void place_rect(SPR_DATA* s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t priority) {
    if (!s) return;
    spr_set_texture(s, nullptr);
    sprite_show_part(s, x, y, 0, 0, w, h, priority);
}

void place_bar_part(SPR_DATA* s, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t priority) {
    if (!s) return;
    spr_set_texture(s, v.bar_tex);
    sprite_show_part(s, x, y, sx, sy, w, h, priority);
    s->visible = v.bar_tex && h > 0 ? 1 : 0;
}

// The top that a thumb position (or a point on the track) stands for; unchanged when the thumb fills the track.
int32_t top_at(int32_t pixels, int32_t top) {
    const int32_t span = kMesLogTrack - v.thumb_len;
    if (span < 1) return top;
    return pixels * 10000 / span * mes_log.count / 10000;
}

} // namespace

void mes_log_open() {
    if (!mes_window || mes_window->log_open) return;
    mes_window_cur = mes_window;
    mes_window_close();
    mes_window->log_open = 1;
    // This wipes the sprite and hit pointers too, so it runs before anything is created.
    clear_state();

    v.bar_tex = tex_load("CID_TEX_MES_BAR");
    for (SPR_DATA** s : {&v.veil, &v.hl, &v.track_spr, &v.thumb_top, &v.thumb_bottom}) *s = spr_create();
    // The highlight and the hit rows end at x 1259, where the bar begins, so a point on the bar
    // belongs to no row.
    place_rect(v.hl, 0, 0, kBarX, kRowH, mes_window->priority);
    if (v.hl) {
        v.hl->r = 255, v.hl->g = 0, v.hl->b = 0, v.hl->a = 128;
        v.hl->visible = 0;
    }

    v.hit = hit_create(kMesLogRows, nullptr);
    if (v.hit) {
        hit_set_grid(v.hit, kMesLogRows, 1, kMesLogRows, 0, 0, "MCM");
        for (int32_t k = 0; k < kMesLogRows; k++) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s_%d_%d", "MCM", 0, k);
            HIT_DATA* it = hit_add_item(v.hit, 1, nullptr, k, 0, row_y(k), kBarX, kRowH, name, k, 0, 0, 0);
            if (!it) continue;
            it->column = 0;
            it->row = k;
            v.hit->grid_count++;
        }
        hit_link_grid(v.hit);
        v.hit->enabled = 1;
        v.hit->current = -1;
    }

    for (MES_LOG_PAGE& p : v.pages) {
        mes_window_init(&p.win, kMesKindLogPage);
        mes_apply_layout(&p.win, 0);
        p.win.name_mode = kMesNameKeep;
        p.win.x = kPageX;
        p.win.inset_x = kPageInsetX, p.win.inset_y = kPageInsetY;
        p.used = 0;
        p.line = -1;
    }
    mes_window_cur = mes_window;
    // Starts on the newest six lines: with 100 lines top is 94 and the rows show 94 to 99.
    v.top = std::max(mes_log.count - kMesLogRows, 0);
    mes_log_draw();
}

void mes_log_draw() {
    if (!is_open()) return;
    const int32_t prio = mes_window->priority;
    place_rect(v.veil, 0, 0, 1280, 720, prio - 1);
    if (v.veil) v.veil->r = v.veil->g = v.veil->b = 0, v.veil->a = 128;
    place_bar_part(v.track_spr, kBarX, 0, 0, 0, kBarW, kBarPictureH, prio + 1);

    const int32_t count = mes_log.count;
    for (int32_t k = 0; k < kMesLogRows; k++) v.row_line[k] = v.top + k < count ? v.top + k : -1;
    if (count < kMesLogRows) {
        v.thumb_len = kMesLogTrack;
        v.thumb_pos = 0;
    } else {
        // The thumb shrinks as lines are added, down to 32 pixels from 19 lines on (600 / 19 =
        // 31). At least six lines reach this branch, so count - 1 below is not zero.
        v.thumb_len = std::max(kThumbMin, kMesLogTrack / count);
        v.thumb_pos = (kMesLogTrack - v.thumb_len) * v.top / (count - 1);
    }
    // The halves come from the two ends of the picture, so a short thumb keeps both. Seven lines
    // give 85 pixels: 42 from the top and 43 from the bottom.
    const int32_t upper = v.thumb_len / 2, lower = v.thumb_len - upper;
    place_bar_part(v.thumb_top, kBarX, kTrackTop + v.thumb_pos, kThumbSourceX, 0, kBarW, upper, prio + 1);
    place_bar_part(v.thumb_bottom, kBarX, kTrackTop + v.thumb_pos + upper, kThumbSourceX, kBarPictureH - lower, kBarW,
                   lower, prio + 1);

    // Pages that already show a visible line keep it; the others take the lines still without a page.
    for (MES_LOG_PAGE& p : v.pages) {
        mes_window_cur = &p.win;
        mes_window_clear();
        mes_window_close();
        p.kept = 0;
        const bool visible = p.used && p.line >= v.top && p.line < v.top + kMesLogRows && p.line < count;
        if (visible) {
            p.kept = 1;
        } else {
            p.used = 0;
            p.line = -1;
        }
    }
    for (int32_t k = 0; k < kMesLogRows; k++) {
        v.row_page[k] = -1;
        if (v.row_line[k] < 0) continue;
        for (int32_t i = 0; i < kMesLogRows; i++)
            if (v.pages[i].used && v.pages[i].line == v.row_line[k]) v.row_page[k] = i;
        // There are as many pages as rows and used pages hold different lines, so a row with a
        // line finds a free one.
        for (int32_t i = 0; i < kMesLogRows && v.row_page[k] < 0; i++) {
            if (v.pages[i].used) continue;
            v.pages[i].used = 1;
            v.pages[i].line = v.row_line[k];
            v.row_page[k] = i;
        }
    }
    for (int32_t k = 0; k < kMesLogRows; k++) {
        if (v.row_page[k] < 0) continue;
        MES_WINDOW* w = &v.pages[v.row_page[k]].win;
        mes_window_cur = w;
        mes_window_clear();
        w->y = row_y(k);
        mes_show_line(mes_log_line(v.row_line[k]));
        mes_reveal_all(); // the whole line at once, without its pauses and sounds
        mes_window_open();
        SPR_DATA* text = w->text_spr;
        if (!text) continue;
        text->r = text->g = text->b = 255;
        if (w->voice[0]) {
            mes_log.records[v.row_line[k]][OFF_MES_LOG_HAS_VOICE] = 1;
            text->g = text->b = 192;
        }
    }
    mes_window_cur = mes_window;
}

void mes_log_input() {
    if (!is_open()) return;
    if (key_trg & KEY_CANCEL) {
        mes_log_close();
        return;
    }
    const int32_t count = mes_log.count;
    const int32_t largest = std::max(count - 1, 0);
    int32_t top = v.top;
    // Changes only the local top, so several keys in one frame add up and apply redraws once. The
    // limit is the last line, not the last full page, so the rows below it can be empty.
    auto move = [&](int32_t to) { top = std::clamp(to, 0, largest); };
    auto apply = [&] {
        if (count < 5) top = 0;
        if (top == v.top) return;
        v.top = top;
        mes_log_draw();
    };

    if (v.dragging) {
        // Measured from where the drag began rather than from the last frame, so rounding does not
        // build up.
        const int32_t pos = std::clamp(v.drag_thumb_pos + (mouse_y - v.drag_mouse_y), 0, kMesLogTrack);
        move(top_at(pos, top));
        if (!(key_hold & KEY_LBUTTON)) v.dragging = 0;
        if (top != v.top) {
            v.top = top;
            mes_log_draw();
        }
        return;
    }

    if (key_trg & kWheelUp) move(top - 1);
    if (key_trg & kWheelDown) move(top + 1);
    if (key_kbd_mode == 1) {
        // The arrow keys scroll only when no row lies further that way.
        if ((key_rep & KEY_UP) && !hit_neighbor_item(v.hit, kHitUp)) move(top - 1);
        if ((key_rep & KEY_DOWN) && !hit_neighbor_item(v.hit, kHitDown)) move(top + 1);
    }
    if (key_rep & kPageUpOne) move(top - 1);
    if (key_rep & kPageDownOne) move(top + 1);
    if (key_rep & kPageUpFive) move(top - 5);
    if (key_rep & kPageDownFive) move(top + 5);
    if (key_rep & KEY_CONFIRM) {
        if (mouse_in(v.up)) move(top - 1);
        if (mouse_in(v.down)) move(top + 1);
    }
    if (key_trg & KEY_CONFIRM) {
        const MES_RECT thumb = {kBarX, kTrackTop + v.thumb_pos, kBarW, v.thumb_len};
        // Tested before the track because the thumb lies on it; returning here keeps the press
        // from also jumping the list or replaying a voice.
        if (mouse_in(thumb)) {
            v.dragging = 1;
            v.drag_mouse_y = mouse_y;
            v.drag_thumb_pos = v.thumb_pos;
            apply();
            return;
        }
        if (mouse_in(v.track)) move(top_at(mouse_y - kTrackTop, top));
    }
    apply();

    HIT_DATA* cur = hit_current_item(v.hit);
    if (key_kbd_mode == 1 && !cur) {
        hit_focus(v.hit);
        cur = hit_current_item(v.hit);
    }
    // Forgetting the row here makes the next one entered sound again, even if it is the same.
    if (!cur || cur->value1 < 0) {
        if (v.hl) v.hl->visible = 0;
        v.highlight = -1;
        return;
    }
    const int32_t row = cur->value1;
    if (row != v.highlight) {
        if (v.hl) {
            sprite_show_part(v.hl, cur->x, cur->y, 0, 0, cur->w, cur->h, mes_window->priority);
        }
        se_play(SEID_SYS_SEL);
        v.highlight = row;
    }
    // Rows past the end can be highlighted but have no line or page, so they are ruled out before
    // row_page is used as an index.
    if ((key_trg & KEY_CONFIRM) && row < kMesLogRows && v.top + row < count && v.row_page[row] >= 0) {
        MES_WINDOW* page = &v.pages[v.row_page[row]].win;
        if (page->voice[0]) page->voice_started = voice_play(page->voice);
    }
}

void mes_log_close() {
    if (!is_open()) return;
    for (MES_LOG_PAGE& p : v.pages) {
        mes_release_parts(&p.win);
        p.used = p.kept = 0;
        p.line = -1;
    }
    tex_release(v.bar_tex);
    for (SPR_DATA* s : {v.veil, v.hl, v.track_spr, v.thumb_top, v.thumb_bottom}) spr_release(s);
    hit_release(v.hit);

    MES_WINDOW* w = mes_window;
    mes_window_cur = w;
    w->log_open = 0;
    // Back to the layout of its name mode, its laid text and positions as they were.
    const int32_t lay_col = w->lay_col, lay_row = w->lay_row, type_col = w->type_col, type_row = w->type_row;
    mes_apply_layout(w, w->name_mode == kMesNameHang ? 1 : 0);
    w->lay_col = lay_col, w->lay_row = lay_row, w->type_col = type_col, w->type_row = type_row;
    // Comes last because it zeroes the pointers released above.
    clear_state();
}
