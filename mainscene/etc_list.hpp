// What the camp menu's list sub-screens share: the list window, the information window under it and the scroll
// bar, with the state of the one sub-screen that is open. Only one list sub-screen runs at a time.
#pragma once
#include <cstdint>

struct SCROLL_BAR;
struct WAKU_WINDOW;

struct ETC_LIST_STATE {
    int32_t done;    // the sub-screen has ended; the camp menu closes it
    int32_t busy;    // a bar drag runs
    int32_t entry;   // the camp-menu entry that opened it
    int32_t hovered; // the first value of the hovered cell, -1 none
    int32_t scroll;  // the first row shown
};
extern ETC_LIST_STATE etc_list;
extern WAKU_WINDOW* etc_list_window;
extern WAKU_WINDOW* etc_info_window;
extern SCROLL_BAR* etc_list_bar;

// Clears the state for a sub-screen of the entry.
void etc_list_reset(int32_t entry);
// Hides and destroys a window and forgets its handle.
void etc_window_free(WAKU_WINDOW*& w);
// A window of one column of 20-pixel rows (font 20) on the camp menu's layer, begun in the menu windows' calling
// order up to its grid (the caller adds the rows, ends the items and shows it); the old window in `w` destroyed
// first. A title when given; the cursor moved right by `cursor_offset` when it is not 0. Null when none is free.
WAKU_WINDOW* etc_column_begin(WAKU_WINDOW*& w, int32_t rows, int32_t chars_per_cell, int32_t text_bytes, int32_t x,
                              int32_t y, int32_t cursor_offset, const char* title = nullptr);
// A kind's name from the master data, in a buffer the next call overwrites; empty for a missing kind.
const char* etc_kind_name(int32_t kind);
// The first value of the list window's current item, -1 when none.
int32_t etc_list_hovered_value();
// The cancel key was pressed in this frame.
bool etc_cancel_pressed();
// Makes the list window of a full-size list sub-screen (grid of font 20, titled, text offset 4, layer 72) and begins
// its items; the caller adds its cells, ends the items and shows it. Null when no window is free.
WAKU_WINDOW* etc_list_window_open(int32_t width, int32_t height, int32_t columns, int32_t rows, int32_t chars,
                                  int32_t buffer, const char* title, int32_t x, int32_t y);
// Makes the information window at (x, y): a text layout of `columns` characters by 4 lines of font 20 in a window of
// that width and height (0: computed), text buffer 115,200 bytes, layer 70.
void etc_info_open(int32_t width, int32_t height, int32_t x, int32_t y, int32_t columns);
// Makes the list of the item list and the encyclopaedia: one column of rows titled `title` at (224, 6), row r a
// cell of 220 x 20 px with the first value values[r] and the second r, its label squeezed to 180 px.
void etc_side_list_open(const char* title, int32_t rows, int32_t chars, const int32_t* values,
                        const char* const* labels);
// One frame of a list sub-screen: true when cancel ended it; otherwise a change of the hovered cell's first value
// is shown with `show`.
bool etc_list_track(void (*show)(int32_t value));
