// The information pop-up's content and its window.
#include "ui/toolkit/info_popup.hpp"

#include <cstring>

#include "shell/common/text_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

// Collects a title and lines in one shared record, then builds a window from them. Callers empty
// the record with info_reset, add text and call info_show; the record keeps the byte length of its
// widest text, from which the window's width and place are worked out.
WAKU_WINDOW* choice_window = nullptr;
INFO_POPUP info_popup = {"インフォメーション", {}, 0, 0};

namespace {

void widen(const char* text) {
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    if (n > info_popup.widest) info_popup.widest = n;
}

} // namespace

void info_reset() {
    text_copy_cut(info_popup.title, sizeof(info_popup.title), "インフォメーション");
    info_popup.count = 0;
    info_popup.widest = 0;
}

void info_set_title(const char* text) {
    text_copy_cut(info_popup.title, sizeof(info_popup.title), text ? text : "");
    widen(info_popup.title);
}

void info_add_line(const char* text) {
    // Lines past the 48th are dropped without notice.
    if (info_popup.count >= kInfoLines) return;
    char* line = info_popup.lines[info_popup.count++];
    text_copy_cut(line, kInfoLineSize, text ? text : "");
    widen(line);
}

void info_show() {
    const int32_t w = info_popup.widest, n = info_popup.count;
    if (choice_window) waku_destroy(choice_window);
    choice_window = waku_create();
    WAKU_WINDOW* win = choice_window;
    if (!win) return;
    waku_layout_text(win, 26, w / 2 + 2, n);
    waku_text_alloc(win, n * 18432);
    waku_text_reset(win);
    if (info_popup.title[0]) waku_set_title(win, info_popup.title);
    waku_text_clear(win);
    // Two bytes count as one 26-pixel column, centred on (640, 334): w 40 and n 3 give x 640 - 260
    // = 380 and y 334 - 39 = 295.
    waku_set_pos(win, 640 - (w / 2 * 26) / 2, 334 - n * 26 / 2);
    waku_set_priority(win, 164);
    for (int32_t i = 0; i < n; i++) {
        waku_text_write(win, "　");
        waku_text_write(win, info_popup.lines[i]);
        waku_text_newline(win);
    }
    waku_show(win);
}

void info_close() {
    waku_destroy(choice_window);
    choice_window = nullptr;
}
