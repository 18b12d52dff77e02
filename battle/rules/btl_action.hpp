// Action ids: a base action 0..2030, or its special-move form, the base id + 16384, which reads the base's record.
#pragma once
#include <cstdint>

#include "data/para_dat.hpp"

constexpr bool btl_is_special_move(int32_t action) {
    return action >= kHissatsuBase && action < kHissatsuBase + 2000;
}
constexpr int32_t btl_base_action(int32_t action) {
    return btl_is_special_move(action) ? action - kHissatsuBase : action;
}
