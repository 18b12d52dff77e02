// Stand-ins for the draw pools: no picture loads; a few sprite records are handed out so that their callers run;
// every call is recorded. The fade record is only written and read, never advanced here.
#include <cstring>

#include "gfx/fade.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "pending/call_record.hpp"

uint8_t win_suspended = 0;
FADE_WORK fade_work = {0, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 240, 0, 0};

namespace {
SPR_DATA sprites[8];
int next_sprite = 0;
} // namespace

TEX_DATA* tex_load(const char*) {
    stand_in_record("tex_load");
    return nullptr;
}
void tex_release(TEX_DATA*) {
    stand_in_record("tex_release");
}
SPR_DATA* spr_create() {
    stand_in_record("spr_create");
    SPR_DATA* s = &sprites[next_sprite];
    next_sprite = (next_sprite + 1) % 8;
    std::memset(s, 0, sizeof(*s));
    s->used = 1;
    s->blend = 1;
    s->scale_x_pct = s->scale_y_pct = 100;
    s->r = s->g = s->b = s->a = 255;
    return s;
}
void spr_release(SPR_DATA* s) {
    stand_in_record("spr_release");
    if (s) std::memset(s, 0, sizeof(*s));
}
void spr_set_texture(SPR_DATA* s, TEX_DATA* t) {
    stand_in_record("spr_set_texture");
    if (s) s->tex = t;
}
void spr_fit_texture(SPR_DATA*) {
    stand_in_record("spr_fit_texture");
}
void fade_clear() {
    stand_in_record("fade_clear");
    fade_work.mode = 0;
    fade_work.drawing = 0;
    fade_work.default_duration = 240;
}

uint8_t win_draw_mode2 = 0;
int32_t win_redraw_all = 0;
int32_t spr_frame_skip = 0;

void spr_pool_clear() {
    stand_in_answer("spr_pool_clear");
}
void spr_draw_all() {}
void spr_release_all() {
    stand_in_answer("spr_release_all");
}
void tex_pool_clear() {
    stand_in_answer("tex_pool_clear");
}
void tex_release_all() {
    stand_in_answer("tex_release_all");
}
void win_pool_clear() {
    stand_in_answer("win_pool_clear");
}
void win_update_all() {}
void win_tick_all() {}
void fade_init() {
    stand_in_answer("fade_init");
}
void fade_update() {}
void fade_draw() {}
