// Stand-ins for the battle scene and the battle rules not built yet: each records its call (with its numbers where
// a test reads them).
#include <string>

#include "battle/scene/btl_scene_services.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

namespace {

void record_popup(const char* name, int32_t unit, int64_t amount) {
    stand_in_record((std::string(name) + " " + std::to_string(unit) + " " + std::to_string(amount)).c_str());
}
std::string id_of(const uint8_t* unit) {
    return std::to_string(unit ? plat::rd_i32(unit, CHR::OFF_UNIT_ID) : -1);
}

} // namespace

int32_t btl_sel_unit = -1;

void btl_banner_release() {
    stand_in_record("btl_banner_release");
}
void btl_maou_banner_release() {
    stand_in_record("btl_maou_banner_release");
}
void bouei_banner_release() {
    stand_in_record("bouei_banner_release");
}
int32_t bonus_turn_active() {
    stand_in_record("bonus_turn_active");
    return stand_in_script().bonus_turn;
}
int32_t nakama_join_event_id(int32_t kind) {
    stand_in_record(("nakama_join_event_id " + std::to_string(kind)).c_str());
    return stand_in_script().join_event;
}

int32_t btl_actor = -1;
int32_t btl_act_aim = -1;
int32_t btl_act_goal = -1;
int32_t btl_map_ofs_x = 0;
int32_t btl_map_ofs_y = 0;
// Leaves the order as it is, so that a test sees the list in the order the rules made it.
void btl_list_shuffle(int32_t*) {
    stand_in_record("btl_list_shuffle");
}

void btl_ui_marker_release() {
    stand_in_record("btl_ui_marker_release");
}

void btl_popup_hp_damage(int32_t unit, int64_t amount) {
    record_popup("btl_popup_hp_damage", unit, amount);
}
void btl_popup_mp_damage(int32_t unit, int64_t amount) {
    record_popup("btl_popup_mp_damage", unit, amount);
}
void btl_popup_hp_heal(int32_t unit, int64_t amount) {
    record_popup("btl_popup_hp_heal", unit, amount);
}
void btl_popup_mp_heal(int32_t unit, int64_t amount) {
    record_popup("btl_popup_mp_heal", unit, amount);
}
void btl_popup_hp_damage_scaled(int32_t unit, int32_t value) {
    record_popup("btl_popup_hp_damage_scaled", unit, value);
}
void btl_popup_hp_heal_scaled(int32_t unit, int32_t value) {
    record_popup("btl_popup_hp_heal_scaled", unit, value);
}

void btl_recruit_tally(const uint8_t* actor, const uint8_t* target) {
    stand_in_record(("btl_recruit_tally " + id_of(actor) + " " + id_of(target)).c_str());
}
void btl_again_reset(uint8_t* unit) {
    stand_in_record(("btl_again_reset " + id_of(unit)).c_str());
}
int32_t btl_again_roll(uint8_t* unit) {
    stand_in_record(("btl_again_roll " + id_of(unit)).c_str());
    return 0;
}

int32_t btl_sel_unit2 = -1;
// The castle's rooms of type 1; the battle scene will keep the maximum with its courage.
int32_t yuki_max_refresh() {
    return siro_room_count(1);
}

int32_t btl_ui_hide_indicator = 0;
// Nothing loads the field's pictures yet.
TEX_DATA* btl_tex_sort_ita = nullptr;
void btl_text_draw(WIN_DATA*, int32_t x, int32_t y, const char* text) {
    stand_in_record(
        ("btl_text_draw " + std::to_string(x) + " " + std::to_string(y) + " " + (text ? text : "")).c_str());
}
