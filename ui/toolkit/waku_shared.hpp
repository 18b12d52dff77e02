// What the menu-window files share among themselves: the current text colour and fit mode, and the separator
// lines that follow the window.
#pragma once
#include <cstdint>

struct WAKU_LINE;
struct WAKU_WINDOW;

struct WAKU_TEXT_STATE {
    uint8_t r, g, b, a; // the current text colour
    int32_t fit_on;     // while on, every entry records fit_width
    int32_t fit_width;
};
extern WAKU_TEXT_STATE waku_text_state;

// Replaces the window's separator line by one at that offset below the window's top.
void waku_line_make(WAKU_WINDOW* w, int32_t ofs_y);
void waku_line_free(WAKU_LINE* line);
