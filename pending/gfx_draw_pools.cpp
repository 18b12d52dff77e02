// Stand-ins for the draw pools: no picture loads; a few sprite records are handed out so that their callers run;
// every call is recorded. The fade record is only written and read, never advanced here.
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "pending/call_record.hpp"

uint8_t hit_suspended = 0;
FADE_WORK fade_work = {0, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 240};

void hit_disable_all() {
    stand_in_record("hit_disable_all");
}
void fade_clear() {
    stand_in_record("fade_clear");
    fade_work.mode = 0;
    fade_work.drawing = 0;
    fade_work.default_duration = 240;
}

void* hit_mas_table = nullptr;
int32_t hit_mas_count = 0;

void hit_state_clear() {}
void hit_update() {}
void fade_init() {
    stand_in_answer("fade_init");
}
void fade_update() {}
void fade_draw() {}
