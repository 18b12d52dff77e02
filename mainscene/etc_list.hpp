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
// The first value of the list window's current item, -1 when none.
int32_t etc_list_hovered_value();
// The cancel key was pressed in this frame.
bool etc_cancel_pressed();
