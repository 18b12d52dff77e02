// The scroll-bar pool: set-up, layout of buttons, track and knob, and the input of both orientations; the tie
// between a menu window's cursor keys and its bar; the mouse rectangle test and the panel origin.
#include "ui/toolkit/scroll_bar.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

// Runs scroll bars from a fixed pool: bar_alloc marks one used, a setup call loads its image and
// sprites and lays it out, and an input call turns mouse, wheel and keys into a new position.
// Input returns 1 when the position moved, 2 while a drag starts or holds still, otherwise 0.
// bar_redraw derives the knob's length and offset, which the mouse tests then rely on. Row
// requests travel in key_fn_rep: waku_edge_keys sets them, the input acts on them, and with wrap
// on, a bit left set tells waku_scroll_input that the list went round.
SCROLL_BAR bar_pool[kScrollBarCount];

namespace {

constexpr int32_t kMinKnob = 32;
constexpr int32_t kKnobWidth = 21;
constexpr int32_t kKnobSheetPos = 32; // the knob's column (row) on the bar image
constexpr int32_t kTateImageH = 512;
constexpr int32_t kYokoImageW = 1024;
constexpr int32_t kWheelNotch = 120, kWheelDeadZone = 60;
constexpr int32_t kYokoWheelRows = 80;
constexpr int32_t kYokoPage = 20;
// Function-word requests: PageUp, PageDown, and one row up or down (set by waku_edge_keys).
constexpr uint32_t kFnPageUp = 0x1, kFnPageDown = 0x2, kFnRowUp = 0x4, kFnRowDown = 0x8;

void sprite_part(SPR_DATA* s, TEX_DATA* tex, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                 int32_t priority) {
    spr_set_texture(s, tex);
    sprite_show_part(s, x, y, sx, sy, w, h, priority);
}

void release_parts(SCROLL_BAR* b) {
    for (SPR_DATA** s : {&b->part1, &b->part2, &b->knob1, &b->knob2}) {
        spr_release(*s);
        *s = nullptr;
    }
    tex_release(b->image);
    b->image = nullptr;
}

void take_parts(SCROLL_BAR* b, const char* label) {
    release_parts(b);
    b->image = tex_load(label);
    b->part1 = spr_create();
    b->part2 = spr_create();
    b->knob1 = spr_create();
    b->knob2 = spr_create();
    b->position = 0;
    b->page_keys1 = b->page_keys2 = 1;
}

// Highest position: steps counts positions, not rows, so 20 steps run from 0 to 19, and 0 steps
// give 0.
int32_t last_step(const SCROLL_BAR* b) {
    return std::max(b->steps - 1, 0);
}

// Movement of 60 or more counts as at least one notch and part notches round up: 59 gives 0, 60
// and 120 give 1, 121 gives 2. The sign is dropped because callers take the direction from the
// wheel key bits.
int32_t notches() {
    const int32_t d = std::abs(mouse_wheel_delta);
    return d < kWheelDeadZone ? 0 : (d + kWheelNotch - 1) / kWheelNotch;
}

// The shared part of both orientations once no drag runs: `along` is the mouse coordinate along the bar.
struct Input {
    SCROLL_BAR* b;
    int32_t max;
    // Working copy of the position; finish stores it, so several inputs in one frame cost a single
    // redraw.
    int32_t pos;
    void move(int32_t by) { pos = std::clamp(pos + by, 0, max); }
    void to(int32_t p) { pos = std::clamp(p, 0, max); }
};

void one_row_keys(Input& in, int32_t wrap) {
    if (!wrap) {
        if (key_fn_rep & kFnRowUp) in.move(-1);
        if (key_fn_rep & kFnRowDown) in.move(1);
        return;
    }
    if (key_fn_rep & kFnRowUp) {
        // The bit is cleared first and set again only when the list wraps, so afterwards a set bit
        // means wrapped, not requested.
        key_fn_rep &= ~kFnRowUp;
        if (in.pos == 0) {
            in.to(in.max);
            key_fn_rep |= kFnRowUp;
            // The key is taken out of key_rep too, so later readers of it do not act on the same
            // press.
            key_rep &= ~KEY_UP;
        } else {
            in.move(-1);
        }
    }
    if (key_fn_rep & kFnRowDown) {
        key_fn_rep &= ~kFnRowDown;
        if (in.pos == in.max) {
            in.to(0);
            key_fn_rep |= kFnRowDown;
            key_rep &= ~KEY_DOWN;
        } else {
            in.move(1);
        }
    }
}

void paging_buttons(Input& in, int32_t page_step) {
    if (key_rep & KEY_STICK2_UP) in.move(-1);
    if (key_rep & KEY_STICK2_DOWN) in.move(1);
    if (in.b->page_keys1) {
        if (key_rep & 0x100000) in.move(-page_step);
        if (key_rep & 0x200000) in.move(page_step);
    }
    if (in.b->page_keys2) {
        if (key_rep & 0x400000) in.move(-page_step);
        if (key_rep & 0x800000) in.move(page_step);
    }
}

// A knob drag in progress: 1 when it moved the bar, 2 when not, 0 when the button was let go.
int32_t drag(SCROLL_BAR* b, int32_t mouse_along) {
    int32_t result = 2;
    const int32_t track = b->horizontal ? b->track_w : b->track_h;
    const int32_t free = track - b->knob_len;
    if (free > 0) {
        // Reckoned from the knob offset and mouse place stored at the drag's start, so the knob
        // snapping to whole steps in bar_redraw adds no drift.
        const int32_t v = std::clamp(b->drag_ofs - b->drag_mouse + mouse_along, 0, track);
        // With free travel 160 and 20 steps, v 80 gives 5000, then position 10; v 160 would give
        // 20, which the clamp brings to 19. The 64-bit type keeps the products from overflowing.
        const int32_t pos = std::clamp(static_cast<int32_t>(static_cast<int64_t>(v) * 10000 / free * b->steps / 10000),
                                       0, last_step(b));
        if (pos != b->position) {
            b->position = pos;
            bar_redraw(b);
            result = 1;
        }
    }
    if (!(key_hold & KEY_LBUTTON)) {
        b->dragging = 0;
        hit_off = 0;
        result = 0;
    }
    return result;
}

int32_t finish(Input& in) {
    if (in.pos == in.b->position) return 0;
    in.b->position = in.pos;
    bar_redraw(in.b);
    return 1;
}

// Buttons, knob and track; true when a drag started.
bool mouse_parts(Input& in, int32_t mouse_along) {
    SCROLL_BAR* b = in.b;
    if (ui_mouse_in_rect(b->b1_x, b->b1_y, b->b1_w, b->b1_h) && (key_rep & KEY_CONFIRM)) in.move(-1);
    if (ui_mouse_in_rect(b->b2_x, b->b2_y, b->b2_w, b->b2_h) && (key_rep & KEY_CONFIRM)) in.move(1);
    const bool on_knob = b->horizontal
                             ? ui_mouse_in_rect(b->track_x + b->knob_ofs, b->track_y, b->knob_len, b->track_h)
                             : ui_mouse_in_rect(b->track_x, b->track_y + b->knob_ofs, b->track_w, b->knob_len);
    // The knob is tested before the track it lies on, or grabbing it would jump the position.
    // hit_off stays 1 until drag sees the button let go or bar_free ends the drag.
    if (on_knob && (key_trg & KEY_CONFIRM)) {
        b->dragging = 1;
        b->drag_mouse = mouse_along;
        b->drag_ofs = b->knob_ofs;
        hit_off = 1;
        return true;
    }
    const int32_t track = b->horizontal ? b->track_w : b->track_h;
    const int32_t start = b->horizontal ? b->track_x : b->track_y;
    // The fraction of the track becomes a step: 50 pixels into a track of 200 with 20 steps gives
    // 2500, then position 5.
    if (ui_mouse_in_rect(b->track_x, b->track_y, b->track_w, b->track_h) && (key_trg & KEY_CONFIRM) && track > 0)
        in.to(static_cast<int32_t>(static_cast<int64_t>(mouse_along - start) * 10000 / track * b->steps / 10000));
    return false;
}

} // namespace

// Wipes handles without releasing them, so it fits only a point where no bar holds sprites or an
// image.
void bar_clear_all() {
    std::memset(bar_pool, 0, sizeof(bar_pool));
}

// Returns null when all slots are taken; a new bar is blank and needs a setup call to get its
// sprites and layout.
SCROLL_BAR* bar_alloc() {
    for (SCROLL_BAR& b : bar_pool) {
        if (b.used) continue;
        std::memset(&b, 0, sizeof(b));
        b.used = 1;
        return &b;
    }
    return nullptr;
}

void bar_free(SCROLL_BAR* b) {
    if (!b || !b->used) return;
    // A bar freed in the middle of a knob drag must not leave the hit areas switched off.
    if (b->dragging) hit_off = 0;
    release_parts(b);
    std::memset(b, 0, sizeof(*b));
}

void bar_setup_tate(SCROLL_BAR* b, int32_t page, int32_t steps, int32_t x, int32_t y, int32_t length,
                    int32_t priority) {
    if (!b) return;
    take_parts(b, "CID_TATE_BAR");
    b->horizontal = 0;
    b->page = page;
    b->steps = steps;
    b->priority = priority;
    // length spans both buttons: 300 leaves a track of 256 starting at y + 22.
    b->b1_x = x, b->b1_y = y, b->b1_w = 21, b->b1_h = 22;
    b->b2_x = x, b->b2_y = y + length - 22, b->b2_w = 21, b->b2_h = 22;
    b->track_x = x, b->track_y = y + 22, b->track_w = 21, b->track_h = length - 44;
    bar_redraw(b);
}

void bar_setup_tate2(SCROLL_BAR* b, int32_t page, int32_t steps, int32_t x, int32_t y, int32_t length) {
    if (!b) return;
    take_parts(b, "CID_TATE2_BAR");
    b->horizontal = 0;
    b->page = page;
    b->steps = steps;
    b->priority = 31;
    b->b1_x = x, b->b1_y = y, b->b1_w = 16, b->b1_h = 40;
    b->b2_x = x, b->b2_y = y + length - 40, b->b2_w = 16, b->b2_h = 40;
    b->track_x = x, b->track_y = y + 40, b->track_w = 16, b->track_h = length - 80;
    bar_redraw(b);
}

void bar_setup_yoko(SCROLL_BAR* b, int32_t steps, int32_t x, int32_t y, int32_t length) {
    if (!b) return;
    take_parts(b, "CID_YOKO_BAR");
    b->horizontal = 1;
    b->page = 15;
    b->steps = steps;
    b->priority = 74;
    b->b1_x = x, b->b1_y = y, b->b1_w = 22, b->b1_h = 21;
    b->b2_x = x + length - 22, b->b2_y = y, b->b2_w = 22, b->b2_h = 21;
    b->track_x = x + 22, b->track_y = y, b->track_w = length - 44, b->track_h = 21;
    bar_redraw(b);
}

void bar_set_range(SCROLL_BAR* b, int32_t page, int32_t steps) {
    if (!b || !b->used) return;
    b->page = page;
    b->steps = steps;
    // Pulled in before the redraw, or the knob would be placed past the track: position 9 with 5
    // steps becomes 4.
    if (b->position > steps - 1) b->position = std::max(steps - 1, 0);
    bar_redraw(b);
}

void bar_redraw(SCROLL_BAR* b) {
    if (!b || !b->used) return;
    const int32_t t = b->horizontal ? b->track_w : b->track_h;
    const int32_t t1 = t / 2, t2 = t - t / 2;
    const int32_t steps = std::max(b->steps, 1);
    const int32_t p = b->priority + 1;
    int32_t knob, free;
    if (t < steps) {
        knob = kMinKnob;
        free = t - kMinKnob;
    } else {
        // A track of 256 with 4 steps gives a knob of 64 and 192 of travel; with 20 steps the 12
        // is raised to 32, leaving 224.
        knob = std::max(t / steps, kMinKnob);
        free = t - knob;
    }
    int32_t offset;
    // A single step always ends here, since its knob is at least as long as the track; that keeps
    // steps - 1 below from being zero.
    if (free < 1) {
        knob = t;
        offset = 0;
    } else {
        offset = static_cast<int32_t>(static_cast<int64_t>(b->position) * free / (steps - 1));
    }
    b->knob_len = knob;
    b->knob_ofs = offset;
    const int32_t k1 = knob / 2, k2 = knob - knob / 2;
    if (!b->horizontal) {
        // Each part is a button with its half of the track, cut from opposite ends of the image:
        // with a track of 256 the lower part starts at image row 512 - 22 - 128 = 362.
        sprite_part(b->part1, b->image, b->b1_x, b->b1_y, 0, 0, b->b1_w, b->b1_h + t1, p);
        sprite_part(b->part2, b->image, b->b2_x, b->b2_y - t2, 0, kTateImageH - b->b2_h - t2, b->b2_w, b->b2_h + t2, p);
        sprite_part(b->knob1, b->image, b->track_x, b->track_y + offset, kKnobSheetPos, 0, kKnobWidth, k1, p);
        sprite_part(b->knob2, b->image, b->track_x, b->track_y + offset + k1, kKnobSheetPos, kTateImageH - k2,
                    kKnobWidth, k2, p);
    } else {
        sprite_part(b->part1, b->image, b->b1_x, b->b1_y, 0, 0, b->b1_w + t1, b->b1_h, p);
        sprite_part(b->part2, b->image, b->b2_x - t2, b->b2_y, kYokoImageW - b->b2_w - t2, 0, b->b2_w + t2, b->b2_h, p);
        sprite_part(b->knob1, b->image, b->track_x + offset, b->track_y, 0, kKnobSheetPos, k1, kKnobWidth, p);
        sprite_part(b->knob2, b->image, b->track_x + offset + k1, b->track_y, kYokoImageW - k2, kKnobSheetPos, k2,
                    kKnobWidth, p);
    }
}

int32_t bar_input_tate(SCROLL_BAR* b, int32_t wheel_from, int32_t wheel_to, int32_t page_step, int32_t wrap) {
    if (!b || !b->used) return 0;
    if (b->dragging) return drag(b, mouse_y);
    Input in{b, last_step(b), std::clamp(b->position, 0, last_step(b))};
    if (wheel_from <= mouse_x && mouse_x < wheel_to) {
        if (key_hold & KEY_WHEEL_UP) in.move(-notches());
        if (key_hold & KEY_WHEEL_DOWN) in.move(notches());
    }
    if (mouse_parts(in, mouse_y)) return 2;
    // page_step 0 switches off all key input here, single rows included.
    if (page_step != 0 && key_kbd_mode == 1) {
        if (key_fn_rep & kFnPageUp) in.move(-page_step);
        if (key_fn_rep & kFnPageDown) in.move(page_step);
        one_row_keys(in, wrap);
        paging_buttons(in, page_step);
    }
    return finish(in);
}

int32_t bar_input(SCROLL_BAR* b, int32_t wheel_to, int32_t page_step) {
    return bar_input_tate(b, 0, wheel_to, page_step, 0);
}

int32_t bar_input_yoko(SCROLL_BAR* b, int32_t wrap) {
    if (!b || !b->used) return 0;
    if (b->dragging) return drag(b, mouse_x);
    Input in{b, last_step(b), std::clamp(b->position, 0, last_step(b))};
    // The wheel works while the pointer is in the top 80 pixel rows, wherever the bar stands.
    if (0 <= mouse_y && mouse_y < kYokoWheelRows) {
        if (key_hold & KEY_WHEEL_UP) in.move(-notches());
        if (key_hold & KEY_WHEEL_DOWN) in.move(notches());
    }
    if (mouse_parts(in, mouse_x)) return 2;
    if (key_kbd_mode == 1) {
        if (key_fn_rep & kFnPageUp) in.move(-kYokoPage);
        if (key_fn_rep & kFnPageDown) in.move(kYokoPage);
        one_row_keys(in, wrap);
        paging_buttons(in, kYokoPage);
    }
    return finish(in);
}

void waku_edge_keys(WAKU_WINDOW* w, SCROLL_BAR* b) {
    (void)b;
    if (!w || !w->in_use || !w->hit) return;
    HIT_DATA* cur = hit_current_item(w->hit);
    if (!cur) return;
    // A neighbour equal to the item itself means the cursor has nowhere further to go that way, so
    // the key becomes a row request for the bar.
    if ((key_rep & KEY_UP) && hit_find_neighbor(w->hit, KEY_UP) == cur->own_index) key_fn_rep |= kFnRowUp;
    if ((key_rep & KEY_DOWN) && hit_find_neighbor(w->hit, KEY_DOWN) == cur->own_index) key_fn_rep |= kFnRowDown;
}

int32_t waku_scroll_input(WAKU_WINDOW* w, SCROLL_BAR* b, int32_t wheel_from, int32_t wheel_to, int32_t page_step,
                          int32_t* out_row, int32_t wrap) {
    waku_edge_keys(w, b);
    int32_t result = bar_input_tate(b, wheel_from, wheel_to, page_step, wrap);
    if (!wrap || !b) return result;
    if (key_fn_rep & kFnRowUp) {
        // After an upward wrap the position is already the last step, so this is the last row.
        // With page_step equal to the rows shown, 39 rows at 10 a page have 30 steps, and 29 + 10
        // - 1 = 38.
        if (out_row) *out_row = b->position + page_step - 1;
        result = 1;
    } else if (key_fn_rep & kFnRowDown) {
        // No item stays current, so the old bottom item is not kept after the jump to row 0.
        if (w && w->in_use && w->hit) w->hit->current = -1;
        if (out_row) *out_row = 0;
        result = 1;
    }
    return result;
}

// waku_edge_keys is not called here, so row requests must already be in key_fn_rep.
int32_t waku_scroll_input_yoko(SCROLL_BAR* b, int32_t* out_row, int32_t wrap) {
    int32_t result = bar_input_yoko(b, wrap);
    if (!wrap || !b) return result;
    if (key_fn_rep & kFnRowUp) {
        if (out_row) *out_row = b->position + kYokoPage - 1;
        result = 1;
    } else if (key_fn_rep & kFnRowDown) {
        if (out_row) *out_row = 0;
        result = 1;
    }
    return result;
}

int32_t ui_mouse_in_rect(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The right edge counts as inside, the bottom edge does not: x 10 with w 20 takes 10 to 30, y
    // 10 with h 20 takes 10 to 29.
    return x <= mouse_x && mouse_x <= x + w && y <= mouse_y && mouse_y < y + h ? 1 : 0;
}

int32_t ui_origin_x() {
    return 320;
}

int32_t ui_origin_y() {
    return 2;
}
