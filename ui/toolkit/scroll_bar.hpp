// Scroll bars: the input bar of a list longer than its window (a small pool of eight), whose buttons, track and
// knob are sprites and which turns wheel, clicks, knob drags and keys into a new position; the operations that tie
// a menu window's cursor keys to its bar; and two small screen helpers.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kScrollBarCount = 8;

struct SCROLL_BAR {
    int32_t used;
    int32_t position; // the first visible step, 0 .. steps - 1
    int32_t knob_len, knob_ofs;
    TEX_DATA* image;
    SPR_DATA* part1; // the first button with the first half of the track
    SPR_DATA* part2; // the second half of the track with the second button
    SPR_DATA* knob1;
    SPR_DATA* knob2;
    int32_t horizontal;
    int32_t steps;
    int32_t page; // kept for the caller
    int32_t priority;
    int32_t b1_x, b1_y, b1_w, b1_h;
    int32_t b2_x, b2_y, b2_w, b2_h;
    int32_t track_x, track_y, track_w, track_h;
    int32_t dragging;
    int32_t drag_mouse;             // the mouse coordinate when the drag started
    int32_t drag_ofs;               // the knob offset when the drag started
    int32_t page_keys1, page_keys2; // the configurable buttons page the bar
};

extern SCROLL_BAR bar_pool[kScrollBarCount];

void bar_clear_all();
SCROLL_BAR* bar_alloc();
void bar_free(SCROLL_BAR* bar);
void bar_setup_tate(SCROLL_BAR* bar, int32_t page, int32_t steps, int32_t x, int32_t y, int32_t length,
                    int32_t priority);
void bar_setup_tate2(SCROLL_BAR* bar, int32_t page, int32_t steps, int32_t x, int32_t y, int32_t length);
void bar_setup_yoko(SCROLL_BAR* bar, int32_t steps, int32_t x, int32_t y, int32_t length);
void bar_set_range(SCROLL_BAR* bar, int32_t page, int32_t steps);
void bar_redraw(SCROLL_BAR* bar);

// 0 nothing changed, 1 the position changed, 2 a knob drag started or runs. The wheel counts while
// wheel_from <= mouse x < wheel_to.
int32_t bar_input_tate(SCROLL_BAR* bar, int32_t wheel_from, int32_t wheel_to, int32_t page_step, int32_t wrap);
int32_t bar_input(SCROLL_BAR* bar, int32_t wheel_to, int32_t page_step);
int32_t bar_input_yoko(SCROLL_BAR* bar, int32_t wrap);

// Up or down at the edge of the window's list becomes a one-row request for its bar.
void waku_edge_keys(WAKU_WINDOW* w, SCROLL_BAR* bar);
int32_t waku_scroll_input(WAKU_WINDOW* w, SCROLL_BAR* bar, int32_t wheel_from, int32_t wheel_to, int32_t page_step,
                          int32_t* out_row, int32_t wrap);
int32_t waku_scroll_input_yoko(SCROLL_BAR* bar, int32_t* out_row, int32_t wrap);

// 1 when x <= mouse x <= x + w and y <= mouse y < y + h.
int32_t ui_mouse_in_rect(int32_t x, int32_t y, int32_t w, int32_t h);
int32_t ui_origin_x();
int32_t ui_origin_y();
