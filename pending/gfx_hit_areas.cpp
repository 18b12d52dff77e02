// Stand-ins for the hit areas: nothing is hit, disabling is recorded.
#include "gfx/hit_area.hpp"
#include "pending/call_record.hpp"

uint8_t hit_suspended = 0;

void hit_disable_all() {
    stand_in_record("hit_disable_all");
}

void* hit_mas_table = nullptr;
int32_t hit_mas_count = 0;

void hit_state_clear() {}
void hit_update() {}
