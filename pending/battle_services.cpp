// Stand-ins for the battle scene and the battle rules not built yet: each records its call (with its numbers where
// a test reads them).
#include <string>

#include "battle/scene/btl_scene_services.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

namespace {

std::string id_of(const uint8_t* unit) {
    return std::to_string(unit ? plat::rd_i32(unit, CHR::OFF_UNIT_ID) : -1);
}

} // namespace

void btl_banner_release() {
    stand_in_record("btl_banner_release");
}
void btl_maou_banner_release() {
    stand_in_record("btl_maou_banner_release");
}
void bouei_banner_release() {
    stand_in_record("bouei_banner_release");
}
int32_t nakama_join_event_id(int32_t kind) {
    stand_in_record(("nakama_join_event_id " + std::to_string(kind)).c_str());
    return stand_in_script().join_event;
}

// Leaves the order as it is, so that a test sees the list in the order the rules made it.
void btl_list_shuffle(int32_t*) {
    stand_in_record("btl_list_shuffle");
}

void btl_recruit_tally(const uint8_t* actor, const uint8_t* target) {
    stand_in_record(("btl_recruit_tally " + id_of(actor) + " " + id_of(target)).c_str());
}

void btl_stage_flag_clear() {
    stand_in_record("btl_stage_flag_clear");
}
void btl_result_prep() {
    stand_in_record("btl_result_prep");
}
void btl_next_stage() {
    stand_in_record("btl_next_stage");
}
int32_t nakama_recruiter_count() {
    return 0;
}
