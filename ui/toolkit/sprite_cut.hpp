// Cutting a part of a picture into a sprite, the step every widget of the toolkit repeats. Null sprites (the pool
// was full) are skipped.
#pragma once
#include <cstdint>

#include "gfx/sprite_pool.hpp"
#include "ui/story/picture_size.hpp"

// Source rectangle (sx, sy, w, h), drawn at its own size.
inline void sprite_cut(SPR_DATA* s, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    if (!s) return;
    s->src_x = sx, s->src_y = sy;
    s->src_w = s->w = w;
    s->src_h = s->h = h;
}

// Cut, placed at (x, y) with the priority, and shown.
inline void sprite_show_part(SPR_DATA* s, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                             int32_t priority) {
    if (!s) return;
    sprite_cut(s, sx, sy, w, h);
    s->x = x, s->y = y;
    s->priority = priority;
    s->visible = 1;
}

// A new sprite on the picture, cut to its first w x h, placed at (x, y) with the priority and hidden; null when the
// pool is full.
inline SPR_DATA* sprite_new_cut(TEX_DATA* tex, int32_t x, int32_t y, int32_t w, int32_t h, int32_t priority) {
    SPR_DATA* s = spr_create();
    if (!s) return nullptr;
    spr_set_texture(s, tex);
    sprite_cut(s, 0, 0, w, h);
    s->x = x, s->y = y;
    s->priority = priority;
    s->visible = 0;
    return s;
}

// Drawn at once into the current target: part (sx, sy, w, h) of a picture at its own size at (x, y), and a plain
// rectangle in a colour. `style` is the direct-drawing sprite of a window that draws itself, or null. Nothing
// without the picture.
inline void sprite_draw_part(TEX_DATA* tex, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y,
                             SPR_DATA* style = nullptr) {
    if (!tex) return;
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, tex);
    sprite_cut(&s, sx, sy, w, h);
    s.x = x, s.y = y;
    s.style = style;
    spr_draw(&s);
}
// The sprite on the picture, cut to the picture itself (not the power-of-two canvas it lies in), at its own size.
inline void sprite_fit_picture(SPR_DATA* s, TEX_DATA* tex) {
    if (!s) return;
    spr_set_texture(s, tex);
    sprite_cut(s, 0, 0, picture_width(tex), picture_height(tex));
}

// The whole picture drawn at once into (x, y, w, h). Nothing without the picture.
inline void sprite_draw_scaled(TEX_DATA* tex, int32_t x, int32_t y, int32_t w, int32_t h, SPR_DATA* style = nullptr) {
    if (!tex) return;
    SPR_DATA s{};
    spr_reset(&s);
    sprite_fit_picture(&s, tex);
    s.x = x, s.y = y, s.w = w, s.h = h;
    s.style = style;
    spr_draw(&s);
}
inline void sprite_draw_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                             SPR_DATA* style = nullptr) {
    SPR_DATA s{};
    spr_reset(&s);
    s.x = x, s.y = y, s.w = s.src_w = w, s.h = s.src_h = h;
    s.r = r, s.g = g, s.b = b, s.a = a;
    s.style = style;
    spr_draw(&s);
}
