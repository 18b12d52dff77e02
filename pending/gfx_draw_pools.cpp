// Stand-ins for the draw pools: no picture loads; a few sprite records are handed out so that their callers run;
// every call is recorded. The fade record is only written and read, never advanced here.
#include <cstring>

#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "pending/call_record.hpp"

uint8_t win_suspended = 0;
uint8_t hit_suspended = 0;
FADE_WORK fade_work = {0, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 240};

namespace {
SPR_DATA sprites[8];
int next_sprite = 0;
} // namespace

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
void hit_disable_all() {
    stand_in_record("hit_disable_all");
}
void fade_clear() {
    stand_in_record("fade_clear");
    fade_work.mode = 0;
    fade_work.drawing = 0;
    fade_work.default_duration = 240;
}

uint8_t win_draw_mode2 = 0;
void* hit_mas_table = nullptr;
int32_t hit_mas_count = 0;

void spr_pool_clear() {
    stand_in_answer("spr_pool_clear");
}
void spr_draw_all() {}
void spr_release_all() {
    stand_in_answer("spr_release_all");
}
void win_pool_clear() {
    stand_in_answer("win_pool_clear");
}
void win_update_all() {}
void win_tick_all() {}
void hit_state_clear() {}
void hit_update() {}
void fade_init() {
    stand_in_answer("fade_init");
}
void fade_update() {}
void fade_draw() {}
