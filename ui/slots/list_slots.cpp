/*
 * Builds and tears down button bars, a one-column list window and its scroll bar, each held in a
 * global slot so that making a new one first destroys the old. A bar goes through slot_bar_begin,
 * slot_bar_button for its cells and slot_bar_end; the list is opened by sakaba_list_begin and its
 * rows are left to the caller. Scrolling needs both the list window and the scroll bar. Hovering
 * moves one highlight sprite, supplied by the caller, over the first bar that has a current item.
 */
#include "ui/slots/list_slots.hpp"

#include <algorithm>

#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

WAKU_WINDOW* shop_cat_bar_win = nullptr;
WAKU_WINDOW* shop_mark_bar_win = nullptr;
WAKU_WINDOW* shop_sort_bar_win = nullptr;
WAKU_WINDOW* tizu_filter_stars_win = nullptr;
WAKU_WINDOW* sakaba_list_win = nullptr;
SCROLL_BAR* quest_list_bar = nullptr;

namespace {

constexpr int32_t kHoverPriority = 50;
constexpr uint32_t kHoverColour = 0x80FFFF00;
constexpr uint8_t kEvenShade = 0x20, kOddShade = 0x30;
constexpr int32_t kListTextBytes = 576;

// The click of a list's scroll step. A dragged knob (the pointer moving while held) steps nearly every frame: only
// every second of those steps clicks, and a step made without moving the pointer starts the count again.
int32_t scroll_steps_moving = 0;

void scroll_click() {
    const bool moving = (key_hold & KEY_MOUSE_MOVE) != 0;
    if (!moving || scroll_steps_moving % 2 == 0) se_play(SEID_SYS_OK);
    scroll_steps_moving = moving ? scroll_steps_moving + 1 : 0;
}

// Takes the slot by reference so that the global is null afterwards and no later call can reach
// the destroyed window.
void close_slot(WAKU_WINDOW*& w) {
    if (w) {
        waku_hide(w);
        waku_destroy(w);
    }
    w = nullptr;
}

} // namespace

void shop_cat_bar_close() {
    close_slot(shop_cat_bar_win);
}
void shop_mark_bar_close() {
    close_slot(shop_mark_bar_win);
}
void shop_sort_bar_close() {
    close_slot(shop_sort_bar_win);
}
void tizu_filter_stars_close() {
    close_slot(tizu_filter_stars_win);
}
void sakaba_list_close() {
    close_slot(sakaba_list_win);
}
void quest_list_scrollbar_close() {
    bar_free(quest_list_bar);
    // list_scroll_input tests this pointer, so clearing it turns scrolling off until a new bar is
    // taken.
    quest_list_bar = nullptr;
}

// The slot stays null when no window can be made. The null returned may be passed on, since
// slot_bar_button and slot_bar_end ignore it.
WAKU_WINDOW* slot_bar_begin(WAKU_WINDOW*& slot, const char* frame, int32_t count, int32_t priority) {
    close_slot(slot);
    WAKU_WINDOW* w = waku_create();
    if (!w) return nullptr;
    slot = w;
    w->cursor_off = 1;
    // An empty bar still gets one column, so the grid is never laid out with zero cells.
    waku_layout_grid(w, 16, std::max(count, 1), 1, 0, 0, 2);
    waku_frame_off(w);
    waku_set_pos(w, 0, 0);
    waku_set_priority(w, priority);
    waku_items_begin(w);
    waku_grid_begin(w, frame);
    return w;
}

SPR_DATA* slot_bar_button(WAKU_WINDOW* w, int32_t index, const SLOT_BUTTON& b, TEX_DATA* sheet) {
    if (!w) return nullptr;
    // The cell and the picture share one rectangle, so the area that reacts is the area seen. The
    // cell is added even if no sprite can be had.
    waku_add_cell(w, index, b.value, b.value2, b.w, b.h, b.x, b.y);
    SPR_DATA* s = waku_sprite_alloc(w);
    if (s) {
        spr_set_texture(s, sheet);
        sprite_show_part(s, b.x, b.y, b.src_x, b.src_y, b.w, b.h, w->priority);
    }
    return s;
}

void slot_bar_end(WAKU_WINDOW* w) {
    if (!w) return;
    waku_items_end(w);
    waku_show(w);
}

// Creates the sprite on the first call only, hidden until slot_hover_frame places it; the caller's
// pointer keeps it between calls.
void slot_sprite_take(SPR_DATA*& s) {
    if (s) return;
    s = spr_create();
    if (s) s->visible = 0;
}

void slot_hover_frame(SPR_DATA* hl, const HIT_DATA* it, int32_t priority, uint32_t argb) {
    if (!hl) return;
    // Hidden first, so passing no item is how a caller removes the highlight.
    hl->visible = 0;
    if (!it) return;
    hl->x = it->x, hl->y = it->y;
    hl->w = hl->src_w = it->w;
    hl->h = hl->src_h = it->h;
    hl->src_x = hl->src_y = 0;
    hl->priority = priority;
    // Unpacks the colour from the top byte down: 0x80FFFF00 gives alpha 128, red 255, green 255
    // and blue 0, a half-transparent yellow.
    hl->a = static_cast<uint8_t>(argb >> 24), hl->r = static_cast<uint8_t>(argb >> 16);
    hl->g = static_cast<uint8_t>(argb >> 8), hl->b = static_cast<uint8_t>(argb);
    hl->visible = 1;
}

const HIT_DATA* slot_bars_hover(SPR_DATA* hl, WAKU_WINDOW* const* bars, int32_t count) {
    // Earlier bars win if several have a current item; closed bars are null and are passed over.
    for (int32_t i = 0; i < count; i++) {
        WAKU_WINDOW* w = bars[i];
        const HIT_DATA* it = w && w->hit ? hit_current_item(w->hit) : nullptr;
        if (!it) continue;
        slot_hover_frame(hl, it, kHoverPriority, kHoverColour);
        return it;
    }
    slot_hover_frame(hl, nullptr, kHoverPriority, kHoverColour);
    return nullptr;
}

WAKU_WINDOW* sakaba_list_take() {
    close_slot(sakaba_list_win);
    sakaba_list_win = waku_create();
    return sakaba_list_win;
}

WAKU_WINDOW* sakaba_list_begin(int32_t width, int32_t height, int32_t font, int32_t rows, const char* picture,
                               int32_t priority, void (*draw_before)(WIN_DATA*, WAKU_WINDOW*)) {
    WAKU_WINDOW* w = sakaba_list_take();
    if (!w) return nullptr;
    waku_set_width(w, width);
    waku_set_height(w, height);
    // At least one row is laid out, and a font size of 0 cannot divide by zero. Width 480 with
    // font 24 gives 20.
    waku_layout_grid(w, font, 1, std::max(rows, 1), 0, 0, width / std::max(font, 1));
    // One row more than asked for is reserved: 10 rows take 576 * 11 = 6336 bytes.
    waku_text_alloc(w, kListTextBytes * (rows + 1));
    waku_text_reset(w);
    waku_frame_off(w);
    waku_set_pos(w, 0, 0);
    waku_set_priority(w, priority);
    waku_set_picture(w, picture);
    w->draw_before = draw_before;
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    // The items are still open here, as after slot_bar_begin, so the caller adds the rows and then
    // ends them.
    return w;
}

// Alternates two strengths of white by row: rows 0 and 2 get 0x20, row 1 gets 0x30. With y 100 and
// h 24 they start at 100, 124 and 148.
void list_rows_shade(int32_t x, int32_t y, int32_t w, int32_t h, int32_t rows) {
    for (int32_t i = 0; i < rows; i++)
        sprite_draw_rect(x, y + h * i, w, h, 255, 255, 255, i % 2 == 0 ? kEvenShade : kOddShade);
}

int32_t list_scroll_input(int32_t wheel_from, int32_t wheel_to, int32_t page_step, bool edge_keys, int32_t* edge_row) {
    // Set before the early return, so the caller reads -1 and not an old row even when there is no
    // list.
    if (edge_row) *edge_row = -1;
    if (!quest_list_bar || !sakaba_list_win) return 0;
    return waku_scroll_input(sakaba_list_win, quest_list_bar, wheel_from, wheel_to, page_step, edge_row,
                             edge_keys ? 1 : 0);
}

int32_t quest_list_scroll(int32_t wheel_to, int32_t page_step, int32_t* first) {
    const int32_t moved = list_scroll_input(0, wheel_to, page_step, false, nullptr);
    // Only a result of 1 means the list moved; other results are handed back with no click and
    // with *first unchanged.
    if (moved != 1) return moved;
    scroll_click();
    if (first) *first = quest_list_bar->position;
    return 1;
}

SCROLL_BAR* quest_list_scrollbar_take(int32_t page, int32_t steps, int32_t x, int32_t y, int32_t length,
                                      int32_t first) {
    quest_list_scrollbar_close();
    SCROLL_BAR* b = bar_alloc();
    if (!b) return nullptr;
    quest_list_bar = b;
    bar_setup_tate2(b, page, steps, x, y, length);
    // Keeps an old scroll position valid after the list shrinks: first 7 with 5 steps becomes 4,
    // and with 0 steps it becomes 0.
    b->position = std::clamp(first, 0, std::max(steps - 1, 0));
    bar_set_range(b, page, steps);
    return b;
}
