// The withdraw marks of the deployed members, set while the player chooses whom to send home: a member that leaves
// the field with its mark keeps no knock-out mark.
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"

namespace {

void marks(uint32_t value) {
    int32_t ids[SP::DEPLOY_MAX];
    const uint32_t n = unit_list_copy(deploy_list, ids);
    for (uint32_t i = 0; i < n; i++)
        if (uint8_t* u = chr_get(ids[i])) plat::wr_u32(u, CHR::OFF_WORD_5192, value);
}

} // namespace

void btl_withdraw_marks_on() {
    marks(1);
}

void btl_withdraw_marks_off() {
    marks(0);
}
