// Two text drawers over the bitmap fonts: into the off-screen window whose draw callback is running, squeezed into
// a width; and straight to the current render target with scale, colour and a width limit.
#pragma once
#include <cstdint>

struct FONT_SET;
struct WIN_DATA;

// Sizes 26, 16 and 14 take their own sets; 20 and every other size the size-20 set with a step of 20. A text
// wider than `width` is squeezed (never wrapped); `centre` 1 centres an unsqueezed text in the width.
void font_draw_text(WIN_DATA* win, int32_t size, int32_t x, int32_t y, int32_t width, uint8_t r, uint8_t g, uint8_t b,
                    uint8_t a, const char* text, int32_t centre);
// Lines of at most 64 characters (a "CR" pair ends one early), each `line_step` lower; a text wider than
// `width_limit` has its horizontal scale lowered to fit.
void font_draw_text_fit(FONT_SET* font, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, int32_t step_x,
                        int32_t line_step, int32_t scale_x_pct, int32_t scale_y_pct, int32_t width_limit,
                        const char* text);
