// Stand-ins for the flows around the turns that are not built yet: each records its call and does the least that
// lets the phase machine go on.
#include <string>

#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "data/chr_para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

namespace {

std::string id_of(const uint8_t* unit) {
    return std::to_string(unit ? plat::rd_i32(unit, CHR::OFF_UNIT_ID) : -1);
}

} // namespace

void yuki_action_gain(uint8_t* unit) {
    stand_in_record(("yuki_action_gain " + id_of(unit)).c_str());
}
void yuki_turn_gain() {
    stand_in_record("yuki_turn_gain");
}
void yuki_win_close() {}
void btl_command_menu() {
    stand_in_record("btl_command_menu");
    btl_player_state = 0;
}

int32_t btl_ai_choose_action() {
    return 0;
}
