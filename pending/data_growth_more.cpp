// Stand-ins for the growth, job, breeding and battle-value operations that deployment calls: a unit rests the
// turns of its revival value, shows its own state, has no breeding plus value and no counter that pays its map
// job points; a job point is recorded.
#include <string>

#include "data/chr_para_layout.hpp"
#include "data/units/growth_more.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

void job_point_gain(uint8_t* unit) {
    if (unit) stand_in_record(("job_point_gain " + std::to_string(plat::rd_i32(unit, CHR::OFF_UNIT_ID))).c_str());
}
uint32_t chr_disp_state(const uint8_t* unit) {
    return unit ? plat::rd_u32(unit, CHR::OFF_STATE) : 0;
}
bool chr_flag_9268(const uint8_t*) {
    return false;
}
int32_t haigo_plus_value(const uint8_t*) {
    return 0;
}
