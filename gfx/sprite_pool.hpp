// The sprite pool: everything the game shows is a sprite taken from it.
#pragma once
#include <cstdint>

struct TEX_DATA;

struct SPR_DATA {
    SPR_DATA *prev, *next;
    uint8_t used;
    uint8_t filter;
    uint8_t visible;
    uint8_t mirror;
    int32_t index;
    int32_t x, y;
    int32_t priority; // 0-255
    int32_t layer;    // 0-7
    int32_t w, h;
    int32_t src_x, src_y, src_w, src_h;
    int32_t tilt_x, tilt_y;
    int32_t angle;
    int32_t scale_x_pct, scale_y_pct;
    uint8_t r, g, b, a;
    uint8_t fill_r, fill_g, fill_b, fill_a;
    uint8_t fill;
    uint8_t use_origin;
    uint8_t draw_mode;
    uint8_t no_window_scale;
    int32_t blend; // 0-8
    int32_t* clip;
    TEX_DATA* tex;
    void (*draw_proc)(SPR_DATA*);
    SPR_DATA* style;
    uint32_t corners[4][4];
    char name[8];
    uint32_t unused[2];
};

// A cleared sprite with the defaults, or null when all are taken.
SPR_DATA* spr_create();
void spr_release(SPR_DATA* sprite);
void spr_set_texture(SPR_DATA* sprite, TEX_DATA* slot);
// Source and drawn size = the slot's picture.
void spr_fit_texture(SPR_DATA* sprite);

// The pool as a whole: cleared at the game's start, drawn every frame, released at its end.
void spr_pool_clear();
void spr_draw_all();
void spr_release_all();
