// Stand-in for deployment: with no places yet, every unit in use belongs to the current one; the number deployed
// is the test's.
#include "data/chr_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

bool chr_at_place(const uint8_t* unit) {
    return unit && plat::rd_u32(unit, CHR::OFF_IN_USE) != 0;
}
int32_t deploy_count() {
    return stand_in_script().deployed;
}
