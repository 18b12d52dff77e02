// Stand-ins for the battle rules and the battle scene: each records its call or answers as the test script says.
#include <string>

#include "battle/rules/btl_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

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

int32_t btl_cell_enemy(int32_t cell) {
    return cell == stand_in_script().enemy_cell ? stand_in_script().enemy_id : -1;
}
int32_t btl_cell_scan(int32_t cell, int32_t mode) {
    const StandInScript& s = stand_in_script();
    return cell == s.scan_cell && mode == s.scan_mode ? s.scan_id : -1;
}
int32_t btl_aura_691_count() {
    return stand_in_script().aura_691;
}
int32_t btl_aura_693_count() {
    return stand_in_script().aura_693;
}
void btl_status_clear_all(uint8_t* unit) {
    if (unit) stand_in_record(("btl_status_clear_all " + std::to_string(plat::rd_i32(unit, CHR::OFF_UNIT_ID))).c_str());
}

int32_t btl_sel_unit = -1;
int32_t btl_sel_unit2 = -1;
// The castle's rooms of type 1; the battle scene will keep the maximum with its courage.
int32_t yuki_max_refresh() {
    return siro_room_count(1);
}
