// Stand-ins for deployment: with no places yet, every unit in use belongs to the current one; who is deployed,
// the counts and the enemies' special roll are the test's; leaving the map and the hold are recorded.
#include <algorithm>
#include <string>

#include "data/chr_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

bool chr_at_place(const uint8_t* unit) {
    return unit && plat::rd_u32(unit, CHR::OFF_IN_USE) != 0;
}
bool chr_deployed_here(const uint8_t* unit) {
    const auto& ids = stand_in_script().deployed;
    return unit && std::find(ids.begin(), ids.end(), plat::rd_i32(unit, CHR::OFF_UNIT_ID)) != ids.end();
}
int32_t deploy_count() {
    return stand_in_script().deploy_count;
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
