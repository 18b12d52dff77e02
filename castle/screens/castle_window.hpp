// The titled list windows of the monster house and alchemy: rows of one font from y 38, each selectable (a cell
// holding its values) or text only, printed in a colour.
#pragma once
#include <cstdint>

struct HIT_DATA;
struct WAKU_WINDOW;

// What the slot held is destroyed first; the window at (x, y), w x h, rows of `row_h` pixels in the font, its items
// begun. Null when no window is free.
WAKU_WINDOW* castle_window_open(WAKU_WINDOW*& slot, const char* title, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t rows, int32_t priority, int32_t font, int32_t row_h);
// A row: selectable with two values (value -1: text only), its text in the colour at the row's place.
void castle_window_row(WAKU_WINDOW* w, int32_t row, int32_t value, int32_t value2, const char* text, uint8_t r = 255,
                       uint8_t g = 255, uint8_t b = 255);
void castle_window_show(WAKU_WINDOW* w);
void castle_window_close(WAKU_WINDOW*& slot);
// The row under the cursor when confirm was pressed this frame, null when none.
const HIT_DATA* castle_window_confirmed(WAKU_WINDOW* w);
