// Stand-ins for what the playback of an action asks of the courage and the castle not built yet: each records its
// call with its numbers.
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

int64_t btl_room_bonus_value() {
    record("btl_room_bonus_value");
    return stand_in_script().room_bonus;
}
void btl_enemy_defeated_stats(uint8_t* killer, uint8_t* unit) {
    record("btl_enemy_defeated_stats " + id_of(killer) + " " + id_of(unit));
}
