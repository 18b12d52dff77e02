/*
 * Builds a titled list window in fixed steps: open creates it and begins its items, one call per
 * row fills it, and show ends the items and displays it. Font and row height travel in the
 * window's user words, so the row calls need not repeat them.
 */
#include "castle/screens/castle_window.hpp"

#include <algorithm>

#include "gfx/hit_area.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {
constexpr int32_t kRowTop = 38, kTextX = 12, kTextBytesPerRow = 512;
// The user words the windows keep their layout in.
constexpr int32_t kWordFont = 0, kWordRowH = 1;
} // namespace

WAKU_WINDOW* castle_window_open(WAKU_WINDOW*& slot, const char* title, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t rows, int32_t priority, int32_t font, int32_t row_h) {
    // Closing first also leaves the slot null if no new window can be created.
    castle_window_close(slot);
    WAKU_WINDOW* win = waku_create();
    if (!win) return nullptr;
    slot = win;
    waku_set_width(win, w);
    waku_set_height(win, h);
    // The last argument is the characters per line, 30 for a width of 480 and a font of 16, so the
    // font must not be 0.
    waku_layout_grid(win, font, 1, std::max(rows, 1), 0, 0, w / font);
    waku_text_alloc(win, kTextBytesPerRow * (rows + 2));
    waku_text_reset(win);
    waku_set_title(win, title);
    waku_draw_title(win);
    waku_set_pos(win, x, y);
    waku_set_priority(win, priority);
    win->user_words[kWordFont] = static_cast<uint32_t>(font);
    win->user_words[kWordRowH] = static_cast<uint32_t>(row_h);
    waku_items_begin(win);
    waku_grid_begin(win, nullptr);
    return win;
}

void castle_window_row(WAKU_WINDOW* w, int32_t row, int32_t value, int32_t value2, const char* text, uint8_t r,
                       uint8_t g, uint8_t b) {
    if (!w) return;
    const int32_t font = static_cast<int32_t>(w->user_words[kWordFont]);
    const int32_t row_h = static_cast<int32_t>(w->user_words[kWordRowH]);
    const int32_t y = kRowTop + row_h * row;
    // The cell reaches 4 pixels past the text on both sides: in a window 300 wide it spans x 8-292
    // and the text 12-288.
    if (value >= 0) waku_add_cell(w, row, value, value2, w->width - 2 * kTextX + 8, row_h, kTextX - 4, y);
    waku_text_fit_on(w->width - 2 * kTextX);
    waku_text_put(w, kTextX, y, r, g, b, 255, text, font);
    waku_text_fit_off();
}

void castle_window_show(WAKU_WINDOW* w) {
    if (!w) return;
    waku_items_end(w);
    waku_show(w);
}

void castle_window_close(WAKU_WINDOW*& slot) {
    if (slot) {
        waku_hide(slot);
        waku_destroy(slot);
    }
    slot = nullptr;
}

const HIT_DATA* castle_window_confirmed(WAKU_WINDOW* w) {
    if (!w || !w->hit || !(key_trg & KEY_CONFIRM)) return nullptr;
    return hit_current_item(w->hit);
}
