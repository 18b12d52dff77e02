// The off-screen windows: render targets holding finished pieces of the interface, redrawn only when their owner
// asks, shown with ordinary sprites. In direct mode each window draws itself where its sprite stands.
#pragma once
#include <cstdint>

struct FONT_SET;
struct SPR_DATA;
struct TEX_DATA;

// A window's text and how it is laid out; owners may pass a block of their own to win_draw_text.
struct WIN_TEXT_LAYOUT {
    int32_t x, y;     // the first character
    int32_t per_line; // characters a line
    int32_t step_x;   // horizontal step
    int32_t step_y;   // line step
    int32_t scale_x_pct, scale_y_pct;
    char text[512]; // Shift-JIS; the pair "CR" breaks the line
    FONT_SET* font;
    int32_t word1, word2; // -1 and 0 after win_set_text; not read by drawing
    uint8_t text_r, text_g, text_b, text_a;
};

struct WIN_DATA {
    uint8_t used;
    uint8_t redraw;        // redraw in the next win_update_all
    uint8_t release_delay; // frames until the window releases itself; 0 none
    int32_t index;
    TEX_DATA* target;
    void (*draw_proc)(WIN_DATA*);
    uint32_t owner[16]; // the owner's context; never read here
    TEX_DATA* extra_tex[8];
    int32_t has_text;
    WIN_TEXT_LAYOUT layout;
    SPR_DATA* direct_sprite; // while drawing itself in direct mode: the sprite that shows it
    // The owner's zoom in per cent for drawing itself in direct mode, where its sprite's scale does not reach the
    // glyphs (0 = none); never read here.
    int32_t zoom_x_pct, zoom_y_pct;
};

constexpr int32_t kWinCount = 192;
extern WIN_DATA win_table[kWinCount];

// While set, the windows draw themselves directly; cleared when the gallery or a game starts.
extern uint8_t win_suspended;
// The second drawing method: while set, windows also draw themselves directly.
extern uint8_t win_draw_mode2;
// While non-zero every window is redrawn each frame (counted down once a frame).
extern int32_t win_redraw_all;

// A cleared window with a transparent render target of that size, or null when none is free.
WIN_DATA* win_create(int32_t width, int32_t height, const char* name);
// Gives back the window with its target and extra textures; null and free windows are left alone.
void win_release(WIN_DATA* win);
int32_t win_count();
// Sets the text and its layout (colour white, scales 100); the owner requests the redraw.
void win_set_text(WIN_DATA* win, FONT_SET* font, int32_t x, int32_t y, int32_t step_x, int32_t step_y, int32_t per_line,
                  const char* text);
// Draws the text glyph by glyph into the current render target; the number of lines.
int32_t win_draw_text(WIN_DATA* win, const WIN_TEXT_LAYOUT* layout, int32_t clear);

void win_pool_clear();
// Per frame: redraw the windows that asked for it, or, while drawing directly, only advance their timers.
void win_update_all();
void win_tick_all();
// Direct mode: the windows whose target is the slot draw themselves where the sprite stands.
void win_draw_direct(TEX_DATA* target, SPR_DATA* sprite);
// In small-window mode marks the sprite for filtering (and, unless windows draw straight to the screen, for no
// smoothing); returns small_window_mode().
int sprite_apply_small_window(SPR_DATA* spr);
