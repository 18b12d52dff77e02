// Stand-ins for the battle rules and the battle scene: each records its call.
#include <string>

#include "battle/rules/btl_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "pending/call_record.hpp"

void btl_log_used_clear() {
    stand_in_record("btl_log_used_clear");
}
void btl_banner_release() {
    stand_in_record("btl_banner_release");
}
void btl_maou_banner_release() {
    stand_in_record("btl_maou_banner_release");
}
void bouei_banner_release() {
    stand_in_record("bouei_banner_release");
}
uint8_t* btl_status_find(uint8_t*, int32_t) {
    stand_in_record("btl_status_find");
    return nullptr;
}
void btl_stats_recompute(uint8_t*) {
    stand_in_record("btl_stats_recompute");
}
int32_t bonus_turn_active() {
    stand_in_record("bonus_turn_active");
    return 0;
}

int32_t btl_actor = -1;
void btl_eff_start(int32_t request, int32_t unit_id) {
    stand_in_record(("btl_eff_start " + std::to_string(request) + " " + std::to_string(unit_id)).c_str());
}
void btl_ui_marker_release() {
    stand_in_record("btl_ui_marker_release");
}
