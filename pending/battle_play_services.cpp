// Stand-ins for the battle scene's effects, pop-ups, balloons and action state that the spawner, the playback of
// an action and the counter-attacks use: each records its call with its numbers. Effects end at once, so the fall
// effect does at its start what the real one does at its end.
#include <string>

#include "battle/rules/btl_units.hpp"
#include "battle/scene/btl_scene_play.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"

namespace {

void record(const std::string& line) {
    stand_in_record(line.c_str());
}
std::string n(int64_t v) {
    return std::to_string(v);
}
std::string id_of(const uint8_t* unit) {
    return n(unit ? plat::rd_i32(unit, CHR::OFF_UNIT_ID) : -1);
}

constexpr int32_t kFallRequest = 6;
constexpr uint32_t kRoleGuest = 12;

// The end of the fall: a party unit leaves the map, a guest too after its encounter mark, anyone else is counted
// as defeated.
void fall_end(int32_t unit_id) {
    uint8_t* u = chr_get_by_id(unit_id);
    if (!u) return;
    const uint32_t role = plat::rd_u32(u, CHR::OFF_ROLE);
    if (role == CHR::ROLE_PLAYER) return chr_leave_map(unit_id);
    encounter_on_unit(u);
    if (role == kRoleGuest) return chr_leave_map(unit_id);
    btl_unit_defeated(u);
}

} // namespace

void btl_eff_start(int32_t request, int32_t unit_id) {
    record("btl_eff_start " + n(request) + " " + n(unit_id));
    if (request == kFallRequest) fall_end(unit_id);
}
void btl_eff_start_kind19(int32_t unit_id) {
    record("btl_eff_start_kind19 " + n(unit_id));
}
void btl_eff_kind26(int32_t unit_id) {
    record("btl_eff_kind26 " + n(unit_id));
}
void btl_eff_bar_hp(int32_t unit_id, int64_t amount) {
    record("btl_eff_bar_hp " + n(unit_id) + " " + n(amount));
}
void btl_eff_bar_mp(int32_t unit_id, int64_t amount) {
    record("btl_eff_bar_mp " + n(unit_id) + " " + n(amount));
}
int32_t btl_eff_idle() {
    int32_t& busy = stand_in_script().eff_busy;
    if (busy == 0) return 1;
    if (busy > 0) busy--;
    return 0;
}
void btl_popup_status10(int32_t unit_id, int32_t skill) {
    record("btl_popup_status10 " + n(unit_id) + " " + n(skill));
}
void btl_popup_status11(int32_t unit_id, int32_t skill) {
    record("btl_popup_status11 " + n(unit_id) + " " + n(skill));
}
int32_t btl_popup_idle() {
    record("btl_popup_idle");
    return 1;
}
void btl_serifu_unit(int32_t unit_id, int32_t line_id) {
    record("btl_serifu_unit " + n(unit_id) + " " + n(line_id));
}
void btl_serifu_text(int32_t unit_id, const char* text) {
    record("btl_serifu_text " + n(unit_id) + " " + (text ? text : ""));
}

int32_t btl_act_state = 0;
int32_t btl_timer = 0;
int32_t btl_counter_list[BTL_ACT_LIST_MAX];
int32_t btl_counter_count = 0;
int32_t btl_follow_list[BTL_ACT_LIST_MAX];
int32_t btl_follow_count = 0;
int32_t btl_follow_target = -1;
uint8_t btl_recruit_buf[CHR::SIZE];
int32_t btl_recruit_pending = 0;

int32_t nakama_recruit_roll(uint8_t* unit) {
    record("nakama_recruit_roll " + id_of(unit));
    return stand_in_script().recruit_joins;
}
int64_t btl_room_bonus_value() {
    record("btl_room_bonus_value");
    return stand_in_script().room_bonus;
}
void btl_enemy_defeated_stats(uint8_t* killer, uint8_t* unit) {
    record("btl_enemy_defeated_stats " + id_of(killer) + " " + id_of(unit));
}

int32_t btl_spawn_variant_chance() {
    record("btl_spawn_variant_chance");
    return stand_in_script().variant_chance;
}
int32_t chest_special_due(int32_t mode) {
    record("chest_special_due " + n(mode));
    return stand_in_script().chest_due;
}
int32_t btl_aura_kind_pick(int64_t level) {
    record("btl_aura_kind_pick " + n(level));
    return stand_in_script().aura_kind;
}
