// Stand-ins for the draw pools until they are built: nothing is kept and nothing drawn.
#include "gfx/draw_pools.hpp"
#include "pending/pending_record.hpp"

uint8_t win_suspended = 0;
uint8_t win_draw_mode2 = 0;
void* hit_mas_table = nullptr;
int32_t hit_mas_count = 0;

void spr_pool_clear() {
    pending_record("spr_pool_clear");
}
void spr_draw_all() {}
void spr_release_all() {
    pending_record("spr_release_all");
}
void tex_pool_clear() {
    pending_record("tex_pool_clear");
}
void tex_release_all() {
    pending_record("tex_release_all");
}
void win_pool_clear() {
    pending_record("win_pool_clear");
}
void win_update_all() {}
void win_tick_all() {}
void hit_state_clear() {}
void hit_update() {}
void fade_init() {
    pending_record("fade_init");
}
void fade_update() {}
void fade_draw() {}
