// Menu-window text: the packed entry buffer, typed text, title and subtitle, and the text surface's draw
// callback that draws every entry glyph by glyph with the bitmap fonts.
#include <algorithm>
#include <climits>
#include <cstring>

#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texfile.hpp"
#include "gfx/texture.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/text_cut.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/waku_shared.hpp"
#include "ui/toolkit/waku_window.hpp"

// Stores a window's text as packed entries and draws them when its surface is redrawn.
// waku_text_alloc makes buffer and surface together; the print functions all end in waku_text_put,
// which appends an entry and asks for a redraw; waku_draw_text later walks the buffer and has
// draw_entry draw it glyph by glyph. Colour and fit width are state shared by all windows and are
// copied into an entry when it is put, so later changes leave stored text alone. Text is handled
// in two-byte characters throughout. Anything that makes a new buffer or resets it drops the title
// as well.
WAKU_TEXT_STATE waku_text_state = {255, 255, 255, 255, 0, 0};

namespace {

// A text entry in the buffer: a header of 32 bytes, then the text with its zero byte.
constexpr uint32_t OFF_ENTRY_SIZE = 0;
constexpr uint32_t OFF_ENTRY_FONT = 4;
constexpr uint32_t OFF_ENTRY_X = 8;
constexpr uint32_t OFF_ENTRY_Y = 12;
constexpr uint32_t OFF_ENTRY_FIT = 24;    // 0 = none
constexpr uint32_t OFF_ENTRY_COLOUR = 28; // R, G, B, A
constexpr uint32_t OFF_ENTRY_TEXT = 32;
// The header, the zero byte and room for rounding down to a multiple of 4: a text of 10 bytes
// takes (10 + 38) & ~3 = 48, and one of 1 byte takes 36.
constexpr int32_t kEntryExtra = 38;
static_assert(OFF_ENTRY_TEXT + 1 <= kEntryExtra, "an entry's header and zero byte fit its size");

// The letters C and R as one two-byte character, first letter in the low byte, the way
// waku_text_write composes its code.
constexpr uint16_t kLineBreak = 'C' | 'R' << 8;
constexpr int32_t kSurfaceLineChars = 32;
constexpr int32_t kTitleMinX = 6;

bool live(const WAKU_WINDOW* w) {
    return w && w->in_use;
}

int32_t pow2(int32_t n) {
    return static_cast<int32_t>(pow2_ceil(static_cast<uint32_t>(n > 0 ? n : 0)));
}

void release_surface(WAKU_WINDOW* w) {
    if (!w->surface) return;
    w->surface->release_delay = 2;
    // The surface lives on for two frames, so the callback is taken away before the buffer it
    // reads is freed or replaced.
    w->surface->draw_proc = nullptr;
    w->surface->has_text = 0;
    w->surface->redraw = 0;
    w->surface = nullptr;
}

// What an entry of a font size is drawn with.
struct EntryLook {
    FONT_SET* font;
    // The advance before scaling, in pixels; the scales are percentages.
    int32_t step;
    int32_t scale_x, scale_y;
};

EntryLook entry_look(int32_t size, int32_t fit, int32_t chars) {
    // Returns the percentage that brings the text down to the fit width: 12 characters of 20 need
    // 240, so a fit of 180 gives 75. Text that already fits gets the other value and is never
    // widened.
    auto squeeze = [&](int32_t step, int32_t otherwise) {
        const int32_t needed = chars * step;
        return fit != 0 && fit < needed ? fit * 100 / needed : otherwise;
    };
    if (size == 12) {
        if (fit == 0) return {font_set_20, 20, 60, 80};
        // A fit below 70 percent is used, otherwise 70. Twelve characters in 180 give 75, a step
        // of 15, so 70 is taken and the text is 168 wide.
        const int32_t s = squeeze(20, 70);
        return {font_set_20, 20, s * 20 / 100 <= 13 ? s : 70, 80};
    }
    if (size >= 13 && size <= 16) {
        // The 14 font steps in when the 16 font is not there, and the squeeze is then reckoned
        // with its smaller step.
        if (!font_set_16 || !font_set_16->used) return {font_set_14, 14, squeeze(14, 100), 100};
        return {font_set_16, 16, squeeze(16, 100), 100};
    }
    if (size >= 17 && size <= 21) return {font_set_20, 20, squeeze(20, 100), 100};
    // Sizes outside the ranges above, 24 among them, are drawn with the 26 font, and the fit width
    // has no effect on them.
    return {font_set_26, 26, 100, 100};
}

void draw_entry(WIN_DATA* surface, const WAKU_WINDOW* w, const uint8_t* e) {
    const char* text = reinterpret_cast<const char*>(e + OFF_ENTRY_TEXT);
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    EntryLook look = entry_look(plat::rd_i32(e, OFF_ENTRY_FONT), plat::rd_i32(e, OFF_ENTRY_FIT), length / 2);
    int32_t x = plat::rd_i32(e, OFF_ENTRY_X), y = plat::rd_i32(e, OFF_ENTRY_Y);
    const uint8_t* colour = e + OFF_ENTRY_COLOUR;
    // Drawn straight onto the screen, the glyphs take the colour of the window's sprite, and the surface's zoom
    // stands for the scale its sprite would have given the picture (an axis of 0 is not zoomed).
    SPR_DATA* direct = surface->direct_sprite;
    // A zoom of 150 moves x from 40 to 60 and turns a scale of 100 into 150, so position and glyph
    // width grow together.
    if (direct && surface->zoom_x_pct) {
        x = x * surface->zoom_x_pct / 100;
        look.scale_x = look.scale_x * surface->zoom_x_pct / 100;
    }
    if (direct && surface->zoom_y_pct) {
        y = y * surface->zoom_y_pct / 100;
        look.scale_y = look.scale_y * surface->zoom_y_pct / 100;
    }
    uint8_t kept[4] = {};
    if (direct) {
        kept[0] = direct->r, kept[1] = direct->g, kept[2] = direct->b, kept[3] = direct->a;
        // Window colour times entry colour: a window greyed to 128 with white text gives 128 * 255
        // / 255 = 128. The sprite's own colour is put back at the end, since it belongs to the
        // sprite's owner.
        direct->r = static_cast<uint8_t>(w->color_r * colour[0] / 255);
        direct->g = static_cast<uint8_t>(w->color_g * colour[1] / 255);
        direct->b = static_cast<uint8_t>(w->color_b * colour[2] / 255);
        direct->a = static_cast<uint8_t>(w->color_a * colour[3] / 255);
    }
    // Counts the advance in hundredths of a pixel, so rounding does not add up: with step 16 at 66
    // percent the fourth glyph starts at 3168 / 100 = 31, where steps rounded one by one would
    // give 30.
    int32_t acc = 0;
    for (int32_t i = 0; i < length; i += 2) {
        const char one[3] = {text[i], i + 1 < length ? text[i + 1] : '\0', '\0'};
        win_set_text(surface, look.font, x + acc / 100, y, look.step, look.step, kSurfaceLineChars, one);
        WIN_TEXT_LAYOUT& l = surface->layout;
        // Colour and scale go into the surface's layout after win_set_text and before
        // win_draw_text, which is handed that layout.
        l.text_r = colour[0], l.text_g = colour[1], l.text_b = colour[2], l.text_a = colour[3];
        l.scale_x_pct = look.scale_x;
        l.scale_y_pct = look.scale_y;
        win_draw_text(surface, &l, 0);
        acc += look.step * look.scale_x;
    }
    if (direct) direct->r = kept[0], direct->g = kept[1], direct->b = kept[2], direct->a = kept[3];
}

// Puts a text in white with the fit mode set to `fit` (0: off) for this entry only.
void put_white(WAKU_WINDOW* w, int32_t x, int32_t y, const char* text, int32_t fit) {
    // waku_text_put reads the fit from the shared state, so the state is swapped for one call and
    // restored whole.
    const WAKU_TEXT_STATE kept = waku_text_state;
    waku_text_state.fit_on = fit != 0;
    waku_text_state.fit_width = fit;
    waku_text_put(w, x, y, 255, 255, 255, 255, text, w->font);
    waku_text_state = kept;
}

} // namespace

// Replaces buffer and surface, so all earlier text is lost. With 0 bytes, or when the memory is
// not to be had, the window still gets a surface, but waku_text_put drops whatever it is given.
void waku_text_alloc(WAKU_WINDOW* w, int32_t bytes) {
    if (!live(w)) return;
    release_surface(w);
    mem_free(w->buf);
    w->buf = nullptr;
    w->buf_size = w->buf_used = w->entry_count = w->write_pos = 0;
    if (bytes > 0) {
        w->buf = static_cast<uint8_t*>(mem_alloc(static_cast<uint32_t>(bytes), "waku_mes_buf"));
        if (w->buf) {
            std::memset(w->buf, 0, static_cast<size_t>(bytes));
            w->buf_size = bytes;
        }
    }
    w->clear_req = 1;
    w->surface = win_create(pow2(w->width), pow2(w->height), "waku_mes");
    if (!w->surface) return;
    w->surface->draw_proc = waku_draw_text;
    // The callback receives only the surface; this pool index leads it back to the window.
    w->surface->owner[0] = static_cast<uint32_t>(w->index);
    w->surface->zoom_x_pct = w->surface->zoom_y_pct = 0;
    if (w->text_sprite) {
        // From here the text sprite shows the surface's picture instead of the window's text
        // texture.
        spr_set_texture(w->text_sprite, w->surface->target);
        spr_fit_texture(w->text_sprite);
    }
}

void waku_text_reset(WAKU_WINDOW* w) {
    if (!live(w) || !w->buf || !w->surface) return;
    // Setting buf_used to 0 also ends the full state, so entries are accepted again. The typing
    // position stays; waku_text_clear resets that too.
    w->entry_count = w->write_pos = w->buf_used = 0;
    std::memset(w->buf, 0, static_cast<size_t>(w->buf_size));
    w->clear_req = 1;
    w->surface->redraw = 1;
}

void waku_text_put(WAKU_WINDOW* w, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a, const char* text,
                   int32_t font) {
    if (!live(w) || !w->buf || !text) return;
    const size_t length = std::strlen(text);
    const int64_t size = (static_cast<int64_t>(length) + kEntryExtra) & ~int64_t{3};
    // Once an entry has not fitted, every later one is dropped too until the text is reset.
    const bool was_full = w->buf_used > w->buf_size;
    // Dropped entries are counted as well, which keeps the buffer marked full. In 100 bytes two
    // entries of 48 fit, a third raises the count to 144, and a later one of 36 is refused
    // although it is short. The cap keeps the sum from overflowing.
    w->buf_used = static_cast<int32_t>(std::min<int64_t>(w->buf_used + size, INT32_MAX));
    if (w->buf_used > w->buf_size) {
        // Only the first dropped entry is logged, not each one after it.
        if (!was_full)
            log_txt_printf("waku_text_put : window %d text buffer of %d bytes full, entries dropped\n", w->index,
                           w->buf_size);
        return;
    }
    // The position is relative to the window's text surface. Sizes are multiples of 4, so each
    // header starts at an aligned offset.
    uint8_t* e = w->buf + w->write_pos;
    std::memset(e, 0, static_cast<size_t>(size));
    plat::wr_u32(e, OFF_ENTRY_SIZE, static_cast<uint32_t>(size));
    plat::wr_u32(e, OFF_ENTRY_FONT, static_cast<uint32_t>(font));
    plat::wr_u32(e, OFF_ENTRY_X, static_cast<uint32_t>(x));
    plat::wr_u32(e, OFF_ENTRY_Y, static_cast<uint32_t>(y));
    plat::wr_u32(e, OFF_ENTRY_FIT, waku_text_state.fit_on ? static_cast<uint32_t>(waku_text_state.fit_width) : 0u);
    e[OFF_ENTRY_COLOUR] = r, e[OFF_ENTRY_COLOUR + 1] = g, e[OFF_ENTRY_COLOUR + 2] = b, e[OFF_ENTRY_COLOUR + 3] = a;
    std::memcpy(e + OFF_ENTRY_TEXT, text, length);
    w->entry_count++;
    w->write_pos += size;
    if (w->surface) w->surface->redraw = 1;
}

void waku_print_entry(WAKU_WINDOW* w, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                      const char* text) {
    if (live(w)) waku_text_put(w, x, y, r, g, b, a, text, w->font);
}

void waku_print(WAKU_WINDOW* w, int32_t x, int32_t y, const char* text) {
    if (!live(w) || !text || !w->surface) return;
    const WAKU_TEXT_STATE& c = waku_text_state;
    waku_text_put(w, x, y, c.r, c.g, c.b, c.a, text, w->font);
}

void waku_print_color(WAKU_WINDOW* w, int32_t x, int32_t y, const char* text) {
    waku_print(w, x, y, text);
}

void waku_print_left(WAKU_WINDOW* w, int32_t y, const char* text) {
    waku_print(w, 24, y, text);
}

void waku_text_put_fit180(WAKU_WINDOW* w, int32_t x, int32_t y, const char* text) {
    if (live(w)) put_white(w, x, y, text, 180);
}

// Types at the window's running column and row, so a second call goes on where the first stopped.
// Each character becomes an entry of its own with 40 bytes, so 20 characters need 800 bytes of
// buffer.
void waku_text_write(WAKU_WINDOW* w, const char* text) {
    if (!live(w) || !text) return;
    const size_t length = std::strlen(text);
    const WAKU_TEXT_STATE& c = waku_text_state;
    for (size_t i = 0; i < length; i += 2) {
        // The wrap happens when the next character comes, so a text that just fills a row does not
        // open a new one.
        if (w->text_col >= w->columns) {
            w->text_row++;
            w->text_col = 0;
        }
        const int32_t x = w->font * w->text_col + w->margin_l;
        const int32_t y = (w->font + w->extra_h) * w->text_row + w->margin_t;
        const char one[3] = {text[i], i + 1 < length ? text[i + 1] : '\0', '\0'};
        const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(one[0]) | static_cast<uint8_t>(one[1]) << 8);
        if (code == kLineBreak) {
            // The break only marks the row as full and the next character moves down. Two breaks
            // in a row leave one empty row.
            w->text_col = w->columns;
            continue;
        }
        waku_text_put(w, x, y, c.r, c.g, c.b, c.a, one, w->font);
        w->text_col++;
    }
}

void waku_text_newline(WAKU_WINDOW* w) {
    if (!live(w)) return;
    // After a pending line break this still moves down one row only, because the column is cleared
    // too.
    w->text_row++;
    w->text_col = 0;
}

void waku_text_clear(WAKU_WINDOW* w) {
    if (!live(w)) return;
    // The reset drops the title with the rest, so it is put again at the end.
    waku_text_reset(w);
    w->text_col = w->text_row = 0;
    waku_draw_title(w);
}

void waku_set_title(WAKU_WINDOW* w, const char* text) {
    if (!live(w)) return;
    w->title_on = 1;
    text_copy_cut(w->title, sizeof(w->title), text ? text : "だみー");
    w->title_y = 8;
    waku_line_make(w, w->margin_t + 3 + w->font);
    // Makes room for the title above the content: with margin 8 and font 24 the line lies at 35
    // and the margin becomes 42. Each call adds to the margin, so set the title once after the
    // layout, and before adding items, which are placed by the margin.
    w->margin_t += 3 + w->font + 7;
    waku_resize(w);
}

void waku_set_subtitle(WAKU_WINDOW* w, const char* text) {
    if (!live(w)) return;
    w->subtitle_on = 1;
    text_copy_cut(w->subtitle, sizeof(w->subtitle), text ? text : "");
    // Builds on waku_set_title, which has to come first. Continuing with font 24 and margin 42,
    // the subtitle lies at 32, the separator moves to 60 in place of the title's, and the margin
    // becomes 66.
    w->subtitle_y = w->title_y + w->font;
    waku_line_make(w, w->margin_t - 6 + w->font);
    w->margin_t += w->font;
    waku_resize(w);
}

void waku_draw_title(WAKU_WINDOW* w) {
    if (!live(w) || !w->surface) return;
    if (w->title_on) {
        const int32_t chars = static_cast<int32_t>(std::strlen(w->title) / 2);
        // Centred by half the byte length: six characters of 24 in a width of 400 start at 200 -
        // 72 = 128.
        w->title_x = w->width / 2 - chars * w->font / 2;
        // Ten characters of 24 in a width of 200 would start at -20. With a title fit set they
        // start at 6, and the same fit goes into the entry.
        if (w->title_fit && w->title_x < kTitleMinX) w->title_x = kTitleMinX;
        put_white(w, w->title_x, w->title_y, w->title, w->title_fit);
    }
    if (w->subtitle_on) {
        const int32_t chars = static_cast<int32_t>(std::strlen(w->subtitle) / 2);
        w->subtitle_x = w->width / 2 - chars * w->font / 2;
        put_white(w, w->subtitle_x, w->subtitle_y, w->subtitle, 0);
    }
}

void waku_text_fit_on(int32_t width) {
    // Holds for the text of all windows until waku_text_fit_off.
    waku_text_state.fit_on = 1;
    waku_text_state.fit_width = width;
}

void waku_text_fit_off() {
    waku_text_state.fit_on = 0;
    waku_text_state.fit_width = 0;
}

void waku_text_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    waku_text_state.r = r, waku_text_state.g = g, waku_text_state.b = b, waku_text_state.a = a;
}

// The order is blue, green, red, the reverse of waku_text_color. Percentages run from 0 to 100,
// and 50 gives 127.
void waku_text_color_pct(int32_t blue_pct, int32_t green_pct, int32_t red_pct) {
    waku_text_color(static_cast<uint8_t>(red_pct * 255 / 100), static_cast<uint8_t>(green_pct * 255 / 100),
                    static_cast<uint8_t>(blue_pct * 255 / 100), 255);
}

void waku_text_color_reset() {
    waku_text_color(255, 255, 255, 255);
}

void waku_draw_text(WIN_DATA* surface) {
    if (!surface) return;
    const uint32_t index = surface->owner[0];
    if (index >= static_cast<uint32_t>(kWakuCount)) return;
    WAKU_WINDOW* w = &waku_pool[index];
    // A slot can be taken again while an old surface is still waiting for its release, so the
    // surface must be the window's current one.
    if (!w->in_use || w->surface != surface) return;
    if (w->clear_req) {
        w->clear_req = 0;
        // Clears only when a reset asked for it, and not when drawing straight to the screen,
        // where there is no picture of its own to wipe. Otherwise new entries are drawn over what
        // is there.
        if (!surface->direct_sprite && surface->target && surface->target->texture) surface->target->texture->Fill(0);
    }
    if (w->draw_before) w->draw_before(surface, w);
    uint32_t pos = 0;
    for (int32_t i = 0; i < w->entry_count && w->buf; i++) {
        if (pos + OFF_ENTRY_TEXT >= static_cast<uint32_t>(w->buf_size)) break;
        const uint8_t* e = w->buf + pos;
        const uint32_t size = plat::rd_u32(e, OFF_ENTRY_SIZE);
        // An entry is at least 36 bytes and must end inside the buffer. A size that breaks this
        // stops the walk, since the next entry is found by adding the size.
        if (size < static_cast<uint32_t>(kEntryExtra & ~3) || pos + size > static_cast<uint32_t>(w->buf_size)) break;
        if (e[OFF_ENTRY_TEXT]) draw_entry(surface, w, e);
        pos += size;
    }
    // Drawn after the entries, so it lies over the text, while draw_before lies under it.
    if (w->draw_after) w->draw_after(surface, w);
}
