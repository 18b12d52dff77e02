// The list sub-screens' shared windows and state.
#include "mainscene/etc_list.hpp"

#include <cstring>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/waku_window.hpp"

// Builds and frees the windows that the list sub-screens share, and follows which list cell is
// current. Each builder first destroys the window in its handle, then makes the new one in a fixed
// order: layout, text buffer, position, layer, then items where it has them. Two of them stop with
// the item grid begun for the caller to fill, while the side list and the information window are
// finished and shown here. Once per frame etc_list_track compares the current cell with
// etc_list.hovered and calls back on a change.
ETC_LIST_STATE etc_list = {0, 0, 0, -1, 0};
WAKU_WINDOW* etc_list_window = nullptr;
WAKU_WINDOW* etc_info_window = nullptr;
SCROLL_BAR* etc_list_bar = nullptr;

// Sets hovered to -1, so the first cell that becomes current counts as a change and reaches the
// callback of etc_list_track.
void etc_list_reset(int32_t entry) {
    etc_list = {0, 0, entry, -1, 0};
}

// Takes the handle by reference to null it in its owner, so a second call does nothing and the
// builders can call it unconditionally.
void etc_window_free(WAKU_WINDOW*& w) {
    if (!w) return;
    waku_hide(w);
    waku_destroy(w);
    w = nullptr;
}

WAKU_WINDOW* etc_column_begin(WAKU_WINDOW*& w, int32_t rows, int32_t chars_per_cell, int32_t text_bytes, int32_t x,
                              int32_t y, int32_t cursor_offset, const char* title) {
    constexpr int32_t kFont = 20, kLayer = 68;
    etc_window_free(w);
    w = waku_create();
    if (!w) return nullptr;
    waku_layout_grid(w, kFont, 1, rows, 0, 0, chars_per_cell);
    waku_text_alloc(w, text_bytes);
    waku_text_reset(w);
    if (title) waku_set_title(w, title);
    if (cursor_offset != 0) waku_set_cursor_offset(w, cursor_offset);
    waku_set_pos(w, x, y);
    waku_set_priority(w, kLayer);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    return w;
}

const char* etc_kind_name(int32_t kind) {
    static char name[KIND::NAME_LEN + 1];
    name[0] = 0;
    if (const uint8_t* k = kind_data_get(kind)) {
        // The name is copied at its full fixed length, so the buffer has one extra byte for the
        // terminator.
        std::memcpy(name, k + KIND::OFF_NAME, KIND::NAME_LEN);
        name[KIND::NAME_LEN] = 0;
    }
    return name;
}

// A cell whose first value is -1 cannot be told from no cell, so lists need other values for their
// rows.
int32_t etc_list_hovered_value() {
    if (!etc_list_window || !etc_list_window->hit) return -1;
    const HIT_DATA* item = hit_current_item(etc_list_window->hit);
    return item ? item->value1 : -1;
}

bool etc_cancel_pressed() {
    return (key_trg & KEY_CANCEL) != 0;
}

// When no window is free the old list is already gone and etc_list_window stays null.
WAKU_WINDOW* etc_list_window_open(int32_t width, int32_t height, int32_t columns, int32_t rows, int32_t chars,
                                  int32_t buffer, const char* title, int32_t x, int32_t y) {
    etc_window_free(etc_list_window);
    WAKU_WINDOW* w = waku_create();
    if (!w) return nullptr;
    etc_list_window = w;
    waku_set_width(w, width);
    waku_set_height(w, height);
    waku_layout_grid(w, 20, columns, rows, 0, 0, chars);
    waku_text_alloc(w, buffer);
    waku_text_reset(w);
    waku_set_title(w, title);
    waku_draw_title(w);
    waku_set_cursor_offset(w, 4);
    waku_set_pos(w, x, y);
    waku_set_priority(w, 72);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    return w;
}

void etc_info_open(int32_t width, int32_t height, int32_t x, int32_t y, int32_t columns) {
    etc_window_free(etc_info_window);
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    etc_info_window = w;
    waku_set_width(w, width);
    if (height) waku_set_height(w, height);
    waku_layout_text(w, 20, columns, 4);
    waku_text_alloc(w, 115200);
    waku_text_reset(w);
    waku_set_pos(w, x, y);
    waku_set_priority(w, 70);
    waku_show(w);
}

void etc_side_list_open(const char* title, int32_t rows, int32_t chars, const int32_t* values,
                        const char* const* labels) {
    etc_window_free(etc_list_window);
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    etc_list_window = w;
    waku_layout_grid(w, 20, 1, rows, 0, 0, chars);
    waku_text_alloc(w, 5760);
    waku_text_reset(w);
    waku_set_title(w, title);
    waku_draw_title(w);
    waku_set_cursor_offset(w, 4);
    waku_set_pos(w, 224, 6);
    waku_set_priority(w, 68);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    waku_text_color_reset();
    for (int32_t r = 0; r < rows; r++) {
        // Row 0 is at y 38 and row 5 at 138. The label starts at x 24 and is squeezed to 180, so
        // it ends by x 204, inside the cell that spans 4 to 224.
        const int32_t y = 38 + 20 * r;
        waku_add_cell(w, r, values[r], r, 220, 20, 4, y);
        waku_text_fit_on(180);
        waku_print(w, 24, y, labels[r]);
        waku_text_fit_off();
    }
    waku_items_end(w);
    waku_show(w);
}

// Cancel is tested first, so `show` does not run in the ending frame. Leaving all cells calls
// show(-1), which the callback has to accept.
bool etc_list_track(void (*show)(int32_t value)) {
    if (etc_cancel_pressed()) {
        etc_list.done = 1;
        return true;
    }
    const int32_t hovered = etc_list_hovered_value();
    if (hovered != etc_list.hovered) {
        etc_list.hovered = hovered;
        show(hovered);
    }
    return false;
}
