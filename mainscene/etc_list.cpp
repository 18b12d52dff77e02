// The list sub-screens' shared windows and state.
#include "mainscene/etc_list.hpp"

#include "gfx/hit_area.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/waku_window.hpp"

ETC_LIST_STATE etc_list = {0, 0, 0, -1, 0};
WAKU_WINDOW* etc_list_window = nullptr;
WAKU_WINDOW* etc_info_window = nullptr;
SCROLL_BAR* etc_list_bar = nullptr;

void etc_list_reset(int32_t entry) {
    etc_list = {0, 0, entry, -1, 0};
}

void etc_window_free(WAKU_WINDOW*& w) {
    if (!w) return;
    waku_hide(w);
    waku_destroy(w);
    w = nullptr;
}

int32_t etc_list_hovered_value() {
    if (!etc_list_window || !etc_list_window->hit) return -1;
    const HIT_DATA* item = hit_current_item(etc_list_window->hit);
    return item ? item->value1 : -1;
}

bool etc_cancel_pressed() {
    return (key_trg & KEY_CANCEL) != 0;
}
