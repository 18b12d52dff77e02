// Stand-ins for deployment: with no places yet, every unit in use belongs to the current one; leaving the map
// and the hold are recorded; the number deployed is the test's.
#include <string>

#include "data/chr_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

bool chr_at_place(const uint8_t* unit) {
    return unit && plat::rd_u32(unit, CHR::OFF_IN_USE) != 0;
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
