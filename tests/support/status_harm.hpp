// Whether a status harms its holder, as the battle rules treat it: an ailment is what the cure of ailments takes
// away even when it lasts (the cure keeps a lasting reflection, which helps), a lowering what lowers one of the
// three stat pairs; any other status helps. Asked of a scratch unit, whose statuses it clears.
#pragma once
#include <cstdint>

#include "battle/rules/btl_buff_levels.hpp"
#include "battle/rules/btl_status.hpp"

inline bool status_harms(uint8_t* scratch, int32_t status) {
    btl_status_clear_all(scratch);
    constexpr int32_t kLasting = 200;
    btl_status_add(scratch, status, kLasting, 1, 0);
    const bool lowers =
        btl_attack_down_level(scratch) > 0 || btl_speed_down_level(scratch) > 0 || btl_defence_down_level(scratch) > 0;
    btl_status_cure_group(scratch);
    const bool cured = btl_status_count(scratch, status) == 0;
    btl_status_clear_all(scratch);
    return lowers || cured;
}
