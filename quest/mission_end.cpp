// The end of a mission: the stage's units and marks go, the mission's units leave the map, the deploy list of the
// home field comes back and the home field is laid again.
#include <cstring>

#include "battle/rules/btl_scene_calls.hpp"
#include "data/field/unit_hold.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "quest/map_strip.hpp"
#include "quest/stage_build.hpp"

namespace {

// The ids of a list, copied first: units leaving the map take themselves out of the lists.
void leave_all(uint32_t list, uint32_t count_off) {
    uint32_t n = plat::rd_u32(sys_para, count_off);
    if (n > SP::UNIT_LIST_MAX) n = SP::UNIT_LIST_MAX;
    int32_t ids[SP::UNIT_LIST_MAX];
    for (uint32_t i = 0; i < n; i++) ids[i] = plat::rd_i32(sys_para, list + 4 * i);
    for (uint32_t i = 0; i < n; i++) chr_leave_map(ids[i]);
}

} // namespace

void quest_mission_end() {
    if (!sys_para) return;
    plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, 0);
    std::memset(sys_para + SP::OFF_ENEMY_SEQ_POS, 0, 12); // sequence index, goal count and sequence flag
    sys_para[SP::OFF_FIELD_PHASE5] = 0;                   // the enemies moved first
    chr_stage_units2_clear();
    chr_hold_clear();
    btl_ui_marker_release();
    if (plat::rd_u32(sys_para, SP::OFF_DEFENCE_FLAG))
        leave_all(SP::OFF_DEPLOY_LIST, SP::OFF_DEPLOY_COUNT);
    else
        leave_all(SP::OFF_SORTIE_LIST, SP::OFF_SORTIE_COUNT);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 0);
    std::memcpy(sys_para + SP::OFF_DEPLOY_LIST, sys_para + SP::OFF_DEPLOY_SAVED, 4 * SP::DEPLOY_MAX);
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, plat::rd_u32(sys_para, SP::OFF_DEPLOY_SAVED_COUNT));
    plat::wr_u32(sys_para, SP::OFF_GUEST_COUNT, plat::rd_u32(sys_para, SP::OFF_GUEST_COUNT_SAVED));
    plat::wr_u32(sys_para, SP::OFF_SORTIE_COUNT, 0);
    map_setup(kStageHomeField);
}
