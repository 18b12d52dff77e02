// Stand-ins for the draw pools: no picture loads; a few sprite records are handed out so that their callers run;
// every call is recorded. The fade record is only written and read, never advanced here.
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/window_pool.hpp"
#include "pending/call_record.hpp"

uint8_t win_suspended = 0;
uint8_t hit_suspended = 0;
FADE_WORK fade_work = {0, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 240};

void win_draw_direct(TEX_DATA*, SPR_DATA*) {
    stand_in_record("win_draw_direct");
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
int32_t win_redraw_all = 0;
