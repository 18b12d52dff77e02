#include "data/num_draw.hpp"

#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"

namespace {

constexpr int32_t kMinusCell = 10;
constexpr int32_t kMaxChars = 20; // 19 digits and the minus sign

// The cells of the value from the right (least significant digit first, the minus sign last); their count.
int32_t cells_of(int64_t value, int32_t cells[kMaxChars]) {
    uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int32_t n = 0;
    do {
        cells[n++] = static_cast<int32_t>(m % 10);
        m /= 10;
    } while (m != 0);
    if (value < 0) cells[n++] = kMinusCell;
    return n;
}

struct Sheet {
    TEX_DATA* tex;
    int32_t cell_w, cell_h, step, sy;
    bool window_filter; // the small windows' filtering applies
};

void draw_cell(const Sheet& s, int32_t cell, int32_t x, int32_t y, int32_t w, bool smooth) {
    SPR_DATA spr;
    spr.index = -1;
    spr_reset(&spr);
    spr.tex = s.tex;
    spr.src_x = cell * s.step, spr.src_y = s.sy;
    spr.src_w = s.cell_w, spr.src_h = s.cell_h;
    spr.w = w, spr.h = s.cell_h;
    spr.x = x, spr.y = y;
    if (s.window_filter) sprite_apply_small_window(&spr);
    if (smooth) spr.filter = 1;
    spr_draw(&spr);
}

// The right end of an unsqueezed number of n cells.
int32_t right_end(int32_t field, int32_t align, int32_t n, int32_t cell_w, int32_t x, bool centred) {
    switch (align) {
    case 0:
        return x + field * cell_w;
    case 1:
        return centred ? x + n * cell_w / 2 : x;
    case 2:
        return x + n * cell_w;
    default:
        return x;
    }
}

// Drawn from the right end; the left edge.
int32_t draw_plain(const Sheet& s, int32_t right, int32_t y, const int32_t* cells, int32_t n) {
    for (int32_t k = 0; k < n; k++) draw_cell(s, cells[k], right - (k + 1) * s.cell_w, y, s.cell_w, false);
    return right - n * s.cell_w;
}

// The left edge of a number squeezed into max_w pixels: it stays on the side of x its unsqueezed form takes,
// ending at the field's end, centred on x, starting at x, or ending at x.
int32_t squeezed_left(int32_t field, int32_t align, int32_t cell_w, int32_t x, int32_t max_w) {
    switch (align) {
    case 0:
        return x + field * cell_w - max_w;
    case 1:
        return x - max_w / 2;
    case 2:
        return x;
    default:
        return x - max_w;
    }
}

// Squeezed into max_w pixels as `slots` equal places (hundredths of a pixel each), the number in the rightmost
// ones.
int32_t draw_squeezed(const Sheet& s, int32_t field, int32_t align, int32_t x, int32_t y, int32_t max_w,
                      const int32_t* cells, int32_t n, int32_t slots) {
    const int32_t left = squeezed_left(field, align, s.cell_w, x, max_w);
    const int64_t per = static_cast<int64_t>(max_w) * 100 / slots;
    for (int32_t k = 0; k < n; k++) {
        const int64_t slot = slots - 1 - k;
        const int32_t from = static_cast<int32_t>(slot * per / 100), to = static_cast<int32_t>((slot + 1) * per / 100);
        draw_cell(s, cells[k], left + from, y, to - from, true);
    }
    return left;
}

int32_t fit(const Sheet& s, int32_t field, int32_t align, int64_t value, int32_t x, int32_t y, int32_t max_w,
            int32_t slots) {
    int32_t cells[kMaxChars];
    const int32_t n = cells_of(value, cells);
    if (slots <= 0) slots = n;
    if (static_cast<int64_t>(slots) * s.cell_w <= max_w || max_w <= 0)
        return draw_plain(s, right_end(field, align, n, s.cell_w, x, true), y, cells, n);
    return draw_squeezed(s, field, align, x, y, max_w, cells, n, slots < n ? n : slots);
}

} // namespace

void num_draw_a(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t cell_w, int32_t cell_h,
                int32_t step, int32_t sy, int32_t x, int32_t y, int32_t, int32_t) {
    int32_t cells[kMaxChars];
    const int32_t n = cells_of(value, cells);
    const Sheet s{tex, cell_w, cell_h, step, sy, true};
    draw_plain(s, right_end(field, align, n, cell_w, x, true), y, cells, n);
}

void num_draw_b(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t x, int32_t y) {
    int32_t cells[kMaxChars];
    const int32_t n = cells_of(value, cells);
    const Sheet s{tex, 9, 13, 16, 160, true};
    draw_plain(s, right_end(field, align, n, 9, x, false), y, cells, n);
}

int32_t num_draw_fit(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t cell_w, int32_t cell_h,
                     int32_t step, int32_t sy, int32_t x, int32_t y, int32_t max_w) {
    return fit({tex, cell_w, cell_h, step, sy, true}, field, align, value, x, y, max_w, 0);
}

int32_t num_draw_fit_b(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t cell_w, int32_t cell_h,
                       int32_t step, int32_t sy, int32_t x, int32_t y, int32_t max_w) {
    return fit({tex, cell_w, cell_h, step, sy, false}, field, align, value, x, y, max_w, 0);
}

int32_t num_draw_fit_c(int32_t field, int32_t align, int64_t value, TEX_DATA* tex, int32_t cell_w, int32_t sy,
                       int32_t x, int32_t y, int32_t max_w, int32_t chars) {
    return fit({tex, cell_w, 14, 16, sy, true}, field, align, value, x, y, max_w, chars);
}

int32_t num_draw_c(int64_t value, TEX_DATA* tex, int32_t y) {
    int32_t cells[kMaxChars];
    const int32_t n = cells_of(value, cells);
    const Sheet s{tex, 10, 14, 16, 160, true};
    return draw_plain(s, right_end(0, 1, n, 10, 1084, true), y, cells, n);
}
