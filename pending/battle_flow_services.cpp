// Stand-ins for the flows around the turns that are not built yet: each records its call and does the least that
// lets the phase machine go on (a flow that would end with a mode request asks for the field, one that would hand
// back to the player phase does so at once).
#include <string>

#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "data/chr_para_layout.hpp"
#include "mainscene/main_mode.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

namespace {

std::string id_of(const uint8_t* unit) {
    return std::to_string(unit ? plat::rd_i32(unit, CHR::OFF_UNIT_ID) : -1);
}

void back_to_the_player() {
    btl_phase = kPhasePlayer;
    btl_phase_step = 0;
    btl_player_state = 0;
}

} // namespace

void btl_day_end_update() {
    stand_in_record("btl_day_end_update");
    back_to_the_player();
}
void btl_walk_prep() {
    stand_in_record("btl_walk_prep");
    btl_phase_step = 0;
}
void btl_walk_update() {
    stand_in_record("btl_walk_update");
    back_to_the_player();
}

void btl_victory() {
    stand_in_record("btl_victory");
    main_mode_request(MAIN_MODE_FIELD);
}
void btl_maou_clear_update() {
    stand_in_record("btl_maou_clear_update");
    main_mode_request(MAIN_MODE_FIELD);
}

int32_t bouei_check() {
    return 0;
}
void bouei_start() {
    stand_in_record("bouei_start");
    back_to_the_player();
    main_mode_request(MAIN_MODE_FIELD);
}
void bouei_result() {
    stand_in_record("bouei_result");
    btl_phase = btl_phase_next = kPhaseTurnReset;
    main_mode_request(MAIN_MODE_FIELD);
}

void nakama_offer(uint8_t* unit) {
    stand_in_record(("nakama_offer " + id_of(unit)).c_str());
}
int32_t nakama_offer_update() {
    return 1;
}
void nakama_win_close() {}
int32_t nakama_special_pick() {
    return 0;
}
