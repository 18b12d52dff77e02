// Numbers drawn at once from digit sheets: one cell per digit (the minus sign in cell 10), drawn from the right,
// aligned, and squeezed into a maximum width where asked.
//
// Alignments: 0 ends at x + field x cell width, 1 is centred on x, 2 starts at x, any other value ends at x.
#pragma once
#include <cstdint>

struct TEX_DATA;

// Digit d is cut at (d x step, sy), cell_w x cell_h. The last two arguments are not read.
void num_draw_a(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t cell_w, int32_t cell_h,
                int32_t step, int32_t sy, int32_t x, int32_t y, int32_t = 0, int32_t = 0);
// Fixed glyphs of 9 x 13 at (d x 16, 160); alignment 1 counts as "other".
void num_draw_b(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t x, int32_t y);
// As num_draw_a within max_w pixels: wider numbers are squeezed evenly, with smoothing. The left edge drawn at.
int32_t num_draw_fit(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t cell_w, int32_t cell_h,
                     int32_t step, int32_t sy, int32_t x, int32_t y, int32_t max_w);
// num_draw_fit without the small-window filtering.
int32_t num_draw_fit_b(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t cell_w, int32_t cell_h,
                       int32_t step, int32_t sy, int32_t x, int32_t y, int32_t max_w);
// Glyphs 14 pixels high at (d x 16, sy); the squeeze is computed for `chars` characters.
int32_t num_draw_fit_c(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t cell_w, int32_t sy,
                       int32_t x, int32_t y, int32_t max_w, int32_t chars);
// Glyphs 10 x 14 at (d x 16, 160), centred on x 1,084. The left edge drawn at.
int32_t num_draw_c(int64_t value, TEX_DATA* tex, int32_t y);
