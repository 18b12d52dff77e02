// The sprite pool: everything the game shows is a sprite taken from it. Once a frame the sprites in use and
// visible are drawn by layer and priority, and the 1280 x 720 picture is brought onto the window.
#pragma once
#include <cstdint>

struct TEX_DATA;

struct SPR_DATA {
    SPR_DATA *prev, *next; // the draw list of this frame
    uint8_t used;
    uint8_t filter;  // 1 linear, 0 point
    uint8_t visible; // drawn by spr_draw_all
    uint8_t mirror;  // bit 0 left-right, bit 1 top-bottom
    int32_t index;
    int32_t x, y;
    int32_t priority; // 0-255; higher is drawn later within a layer
    int32_t layer;    // 0-7; higher layers are drawn later
    int32_t w, h;
    int32_t src_x, src_y, src_w, src_h;
    int32_t tilt_x, tilt_y; // 16,384 a full turn
    int32_t angle;
    int32_t scale_x_pct, scale_y_pct; // about the centre
    uint8_t r, g, b, a;
    uint8_t fill_r, fill_g, fill_b, fill_a;
    uint8_t fill; // 1: the whole quad in the fill colour
    uint8_t use_origin;
    uint8_t draw_mode;       // 0 rectangle, 1 free corners, 4 screen-scaling quad; 2 and 3 nothing
    uint8_t no_window_scale; // never scaled to the window in small-window mode
    int32_t blend;           // 0-8
    int32_t* clip;           // left, top, right, bottom, or null
    TEX_DATA* tex;
    void (*draw_proc)(SPR_DATA*);
    SPR_DATA* style;        // colour, fill, mirror, tilts and angle come from here when set
    uint32_t corners[4][4]; // draw mode 1: words 0 and 1 of each are x and y as floats (TL, TR, BR, BL)
    char name[8];
    uint32_t unused[2];
};

constexpr int32_t kSprCount = 2048;
constexpr int32_t kSprLayers = 8;
constexpr int32_t kSprPriorities = 256;

extern SPR_DATA spr_table[kSprCount];
extern int32_t spr_count;
// The index taken last.
extern int32_t spr_cursor;
// While non-zero, the sprite drawing skips that many frames (set when the screen becomes full).
extern int32_t spr_frame_skip;

// A cleared sprite with the defaults, or null when all are taken.
SPR_DATA* spr_create();
// A sprite that draws itself with `draw` at the priority (null when all are taken).
SPR_DATA* spr_create_drawn(int32_t priority, void (*draw)(SPR_DATA*), bool visible);
void spr_release(SPR_DATA* sprite);
// Back to the defaults in place (index kept, used 1); also for records kept outside the table.
void spr_reset(SPR_DATA* sprite);
void spr_set_name(SPR_DATA* sprite, const char* text);
void spr_set_texture(SPR_DATA* sprite, TEX_DATA* slot);
// Source and drawn size = the slot's picture.
void spr_fit_texture(SPR_DATA* sprite);
void spr_setup(SPR_DATA* sprite, TEX_DATA* slot, int32_t x, int32_t y, int32_t src_x, int32_t src_y, int32_t w,
               int32_t h, int32_t priority);
void spr_sort_all();
// Draws the sprite now into the current render target.
void spr_draw(SPR_DATA* sprite);

// The pool as a whole: cleared at the game's start, drawn every frame, released at its end.
// While non-zero, the sprite drawing skips that many frames (set when the screen becomes full).
extern int32_t spr_frame_skip;
void spr_pool_clear();
void spr_draw_all();
void spr_release_all();
