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
// The effect classes of recoveries, revivals and support (2-5 and 10-13); every other class harms its target.
constexpr bool btl_effect_class_harms(int32_t cls) {
    return !((cls >= 2 && cls <= 5) || (cls >= 10 && cls <= 13));
}
