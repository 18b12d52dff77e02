// The window slots that the list screens share (the shop, alchemy, the tavern, the quest board, the treasure-map
// screen and the equipment page): the three bar slots above a list (category, marks, sort), the star filter's
// slot, the list window's slot and the list's scroll-bar slot. A screen that fills a slot first destroys what it
// holds; the close operations may run at any time and leave an empty slot alone, so that one set of closes serves
// every screen.
#pragma once
#include <cstdint>

struct HIT_DATA;
struct SCROLL_BAR;
struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;
struct WIN_DATA;

extern WAKU_WINDOW* shop_cat_bar_win;
extern WAKU_WINDOW* shop_mark_bar_win;
extern WAKU_WINDOW* shop_sort_bar_win;
extern WAKU_WINDOW* tizu_filter_stars_win;
extern WAKU_WINDOW* sakaba_list_win;
extern SCROLL_BAR* quest_list_bar;

void shop_cat_bar_close();
void shop_mark_bar_close();
void shop_sort_bar_close();
void tizu_filter_stars_close();
void sakaba_list_close();
void quest_list_scrollbar_close();

// A bar of buttons in a slot: begin takes a frameless window at (0, 0) into the slot (what the slot held destroyed
// first; null when no window is free) laid out for `count` cells, its cells named after `frame`; each button adds a
// cell holding its two values, with a sprite of its own cut from the sheet at the button's place (returned, null
// when none is free); end links the cells and shows the bar.
struct SLOT_BUTTON {
    int32_t value, value2;
    int32_t x, y, w, h;
    int32_t src_x, src_y;
};
WAKU_WINDOW* slot_bar_begin(WAKU_WINDOW*& slot, const char* frame, int32_t count, int32_t priority);
SPR_DATA* slot_bar_button(WAKU_WINDOW* bar, int32_t index, const SLOT_BUTTON& button, TEX_DATA* sheet);
void slot_bar_end(WAKU_WINDOW* bar);
// A hidden sprite taken into the record when it holds none (the hover frames of the lists).
void slot_sprite_take(SPR_DATA*& sprite);
// Frames the highlight over the item at the priority in a colour word (alpha, red, green, blue from the top
// byte down); hidden when there is no item.
void slot_hover_frame(SPR_DATA* highlight, const HIT_DATA* item, int32_t priority, uint32_t argb);
// The current button of the first of the bars that has one, null when none; the highlight (when given) is framed
// over that button at priority 50 in (255, 255, 0, 128), or hidden when there is none.
const HIT_DATA* slot_bars_hover(SPR_DATA* highlight, WAKU_WINDOW* const* bars, int32_t count);

// A fresh list window in the shared list slot (the old one destroyed first); null when no window is free.
WAKU_WINDOW* sakaba_list_take();
// The list screens' list window in that slot: frameless at (0, 0), width x height with the picture under it, a
// grid of `rows` rows of the font, a text buffer for them, the hook that draws under the text, its items begun.
WAKU_WINDOW* sakaba_list_begin(int32_t width, int32_t height, int32_t font, int32_t rows, const char* picture,
                               int32_t priority, void (*draw_before)(WIN_DATA*, WAKU_WINDOW*));
// Shades `rows` rows of w x h from (x, y) down as the lists do: even rows 20 FF FF FF, odd rows 30 FF FF FF.
void list_rows_shade(int32_t x, int32_t y, int32_t w, int32_t h, int32_t rows);
// The shared list's scroll input (the window of the list slot and the bar of the scroll-bar slot), the wheel
// counted left of wheel_to: 1 when the first row moved (written to first, with the click sound: while the pointer
// moves, as a dragged knob's does, only every second step clicks), 2 while the knob is dragged, else 0.
int32_t quest_list_scroll(int32_t wheel_to, int32_t page_step, int32_t* first);
// The same input without the sound: the wheel counted between wheel_from and wheel_to; with `edge_keys` the cursor
// keys at the list's ends become scroll requests, and *edge_row tells one (0 after a request past the end, the
// last row of the page after one past the start; -1 otherwise).
int32_t list_scroll_input(int32_t wheel_from, int32_t wheel_to, int32_t page_step, bool edge_keys, int32_t* edge_row);
// The list's vertical scroll bar in the shared slot (the old one released first): page rows of `steps`, the bar at
// (x, y) `length` long, its position the first row clamped to the steps. Null when no bar is free.
SCROLL_BAR* quest_list_scrollbar_take(int32_t page, int32_t steps, int32_t x, int32_t y, int32_t length, int32_t first);
