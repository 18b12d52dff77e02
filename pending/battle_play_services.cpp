// Stand-ins for what the spawner and the playback of an action ask of the recruitment and the castle
// not built yet: each records its call with its numbers.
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

int32_t nakama_recruit_roll(uint8_t* unit) {
    record("nakama_recruit_roll " + id_of(unit));
    return stand_in_script().recruit_joins;
}

int32_t btl_spawn_variant_chance() {
    record("btl_spawn_variant_chance");
    return stand_in_script().variant_chance;
}
int32_t btl_aura_kind_pick(int64_t level) {
    record("btl_aura_kind_pick " + n(level));
    return stand_in_script().aura_kind;
}
