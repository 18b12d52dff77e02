// Text drawn glyph by glyph through the bitmap fonts, squeezed in hundredths of a pixel when it does not fit.
#include "ui/toolkit/font_text.hpp"

#include <cstring>

#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "ui/toolkit/bitmap_font.hpp"

namespace {

// Draws text two bytes at a time, either through a window's layout (font_draw_text) or straight to
// sprites (font_draw_text_fit). Both work out the full-size width from the byte count and shrink
// the characters sideways when it exceeds the limit. Single-byte characters would shift the
// pairing of all that follows. Codes have their first byte in the low half, as the glyph maps do,
// so this constant matches the letters "CR" in a text.
constexpr uint16_t kLineBreak = 'C' | 'R' << 8;
constexpr int32_t kWindowLineStep = 20;
constexpr int32_t kWindowLineChars = 48;
constexpr int32_t kFitLineChars = 64;

struct Choice {
    FONT_SET* font;
    int32_t step;
};

// Any size other than 26, 16 or 14 gets the 20 font with its step of 20.
Choice choose(int32_t size) {
    switch (size) {
    case 26:
        return {font_set_26, 26};
    case 16:
        return {font_set_16, 16};
    case 14:
        return {font_set_14, 14};
    default:
        return {font_set_20, 20};
    }
}

void set_colour(WIN_DATA* w, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    w->layout.text_r = r, w->layout.text_g = g, w->layout.text_b = b, w->layout.text_a = a;
}

} // namespace

void font_draw_text(WIN_DATA* win, int32_t size, int32_t x, int32_t y, int32_t width, uint8_t r, uint8_t g, uint8_t b,
                    uint8_t a, const char* text, int32_t centre) {
    if (!win || !text) return;
    const Choice c = choose(size);
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    const int32_t needed = length / 2 * c.step;
    // 20 bytes at step 20 need 10 * 20 = 200. An empty text is taken here too, which keeps the
    // division below from having a zero divisor.
    if (width >= needed || needed == 0) {
        const int32_t at = centre == 1 ? x + (width - needed) / 2 : x;
        win_set_text(win, c.font, at, y, c.step, kWindowLineStep, kWindowLineChars, text);
        set_colour(win, r, g, b, a);
        win_draw_text(win, &win->layout, 0);
        return;
    }
    const int32_t percent = width * 100 / needed;
    // Kept in hundredths of a pixel so that rounding does not add up: step 14 at 75 percent adds
    // 1050 each time, placing characters at 0, 10, 21 and 31.
    int32_t acc = 0;
    for (int32_t i = 0; i < length; i += 2) {
        // A lone last byte goes with a zero second byte and ends the text.
        const char one[3] = {text[i], i + 1 < length ? text[i + 1] : '\0', '\0'};
        win_set_text(win, c.font, x + acc / 100, y, c.step, kWindowLineStep, kWindowLineChars, one);
        win->layout.scale_x_pct = percent;
        set_colour(win, r, g, b, a);
        win_draw_text(win, &win->layout, 0);
        acc += c.step * percent;
    }
}

void font_draw_text_fit(FONT_SET* font, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, int32_t step_x,
                        int32_t line_step, int32_t scale_x_pct, int32_t scale_y_pct, int32_t width_limit,
                        const char* text) {
    if (!text) return;
    SPR_DATA s{};
    spr_reset(&s);
    s.r = r, s.g = g, s.b = b, s.a = 255;
    const size_t length = std::strlen(text);
    // Counts the whole string, line breaks included, so a text of several lines is measured as if
    // it were one.
    const int32_t needed = static_cast<int32_t>(length / 2) * step_x;
    bool squeezed = false;
    if (needed > width_limit && needed > 0) {
        // Replaces the caller's scale. 15 characters at step 20 need 300; a limit of 200 gives 66
        // percent and an advance of 13, so 195 in all.
        scale_x_pct = width_limit * 100 / needed;
        squeezed = true;
    }
    // Without squeezing, the full step is kept even if the caller passed a scale other than 100.
    const int32_t advance = squeezed ? step_x * scale_x_pct / 100 : step_x;
    size_t pos = 0;
    while (pos < length) {
        int32_t cx = x;
        for (int32_t n = 0; n < kFitLineChars && pos < length; n++) {
            const uint8_t lo = static_cast<uint8_t>(text[pos]);
            const uint8_t hi = pos + 1 < length ? static_cast<uint8_t>(text[pos + 1]) : 0;
            pos += 2;
            const uint16_t code = static_cast<uint16_t>(lo | hi << 8);
            // pos is already past the code, so the next line starts with the character after it. A
            // line also ends after 64 characters.
            if (code == kLineBreak) break;
            FONT_GLYPH glyph{};
            if (font_find_glyph(font, &glyph, code)) {
                spr_set_texture(&s, glyph.tex);
                s.src_x = glyph.u, s.src_y = glyph.v, s.src_w = glyph.w, s.src_h = glyph.h;
                s.w = glyph.w * scale_x_pct / 100;
                s.h = glyph.h * scale_y_pct / 100;
                s.filter = scale_x_pct != 100 ? 1 : 0;
                s.x = cx, s.y = y;
                spr_draw(&s);
            }
            // Moves on for a missing glyph as well, leaving a gap of one character.
            cx += advance;
        }
        y += line_step;
    }
}
