// Stand-ins for the battle scene's balloons and action state that the spawner, the playback of an action and the
// counter-attacks use: each records its call with its numbers.
#include <string>

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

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

} // namespace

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
int32_t btl_marked_list[BTL_ACT_LIST_MAX];
int32_t btl_marked_count = 0;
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
