// Stand-in for the status effects and battle values until the battle rules are built.
#include "battle/rules/status.hpp"

uint8_t* btl_status_find(uint8_t*, int32_t) {
    return nullptr;
}
void btl_stats_recompute(uint8_t*) {}
