// Stand-ins for deployment: with no places yet, every unit in use belongs to the current one; the two lists
// are read as they lie in the world record; reward points, leaving the map and the hold are recorded; the number
// deployed, the cap and the enemies' special roll are the test's.
#include <string>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

namespace {

int32_t member_at(uint32_t list_off, uint32_t count_off, uint32_t max, int32_t cell) {
    if (!sys_para) return -1;
    uint32_t n = plat::rd_u32(sys_para, count_off);
    if (n > max) n = max;
    for (uint32_t i = 0; i < n; i++) {
        const int32_t id = plat::rd_i32(sys_para, list_off + 4 * i);
        const uint8_t* u = chr_get_by_id(id);
        if (!u) continue;
        if (plat::rd_i32(u, CHR::OFF_CELL_Y) * 22 + plat::rd_i32(u, CHR::OFF_CELL_X) == cell) return id;
    }
    return -1;
}

} // namespace

bool chr_at_place(const uint8_t* unit) {
    return unit && plat::rd_u32(unit, CHR::OFF_IN_USE) != 0;
}

bool chr_deployed_here(const uint8_t* unit) {
    if (!chr_at_place(unit) || !sys_para) return false;
    const int32_t id = plat::rd_i32(unit, CHR::OFF_UNIT_ID);
    uint32_t n = plat::rd_u32(sys_para, SP::OFF_DEPLOY_COUNT);
    if (n > SP::DEPLOY_MAX) n = SP::DEPLOY_MAX;
    for (uint32_t i = 0; i < n; i++)
        if (plat::rd_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * i) == id) return true;
    return false;
}

int32_t deploy_at_cell(int32_t cell) {
    return member_at(SP::OFF_DEPLOY_LIST, SP::OFF_DEPLOY_COUNT, SP::DEPLOY_MAX, cell);
}

int32_t deploy_guest_at_cell(int32_t cell) {
    return member_at(SP::OFF_GUEST_LIST, SP::OFF_GUEST_COUNT, SP::GUEST_MAX, cell);
}

void chr_turn_hook() {
    stand_in_record("chr_turn_hook");
}

int32_t deploy_cap() {
    return stand_in_script().deploy_cap;
}
int32_t deploy_is_full() {
    return deploy_count() + 1 > deploy_cap() ? 1 : 0;
}
bool enemy_special_roll() {
    stand_in_record("enemy_special_roll");
    return stand_in_script().special_roll;
}
void chr_hold_clear() {
    stand_in_record("chr_hold_clear");
}
void chr_leave_map(int32_t unit_id) {
    stand_in_record(("chr_leave_map " + std::to_string(unit_id)).c_str());
}
int32_t deploy_count() {
    return stand_in_script().deployed;
}
