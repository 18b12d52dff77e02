// Stand-ins for the draw pools: no picture loads, no sprite is free; each call is recorded. The fade record is
// only written and read, never advanced here.
#include "gfx/draw_pools.hpp"
#include "pending/call_record.hpp"

uint8_t win_suspended = 0;
uint8_t hit_suspended = 0;
FADE_WORK fade_work = {0, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 240};

TEX_DATA* tex_load(const char*) {
    stand_in_record("tex_load");
    return nullptr;
}
void tex_release(TEX_DATA*) {
    stand_in_record("tex_release");
}
SPR_DATA* spr_create() {
    stand_in_record("spr_create");
    return nullptr;
}
void spr_release(SPR_DATA*) {
    stand_in_record("spr_release");
}
void spr_show_picture(SPR_DATA*, TEX_DATA*, int32_t, int32_t, int32_t) {
    stand_in_record("spr_show_picture");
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
