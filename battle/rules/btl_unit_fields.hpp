// The unit-record fields that the battle rules read and write on every look-up, by name. Every reader accepts a
// missing record and answers 0.
#pragma once
#include <cstdint>

#include "data/chr_para_layout.hpp"
#include "platform/bytes.hpp"

namespace btl_unit {

inline bool in_use(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_IN_USE) != 0;
}
inline int32_t id(const uint8_t* u) {
    return u ? plat::rd_i32(u, CHR::OFF_UNIT_ID) : 0;
}
inline uint32_t side(const uint8_t* u) {
    return u ? plat::rd_u32(u, CHR::OFF_ROLE) : 0;
}
inline uint32_t state(const uint8_t* u) {
    return u ? plat::rd_u32(u, CHR::OFF_STATE) : 0;
}
inline int32_t kind(const uint8_t* u) {
    return u ? plat::rd_i32(u, CHR::OFF_KIND) : 0;
}
inline int32_t base_kind(const uint8_t* u) {
    return u ? plat::rd_i32(u, CHR::OFF_BASE_KIND) : 0;
}
inline int32_t col(const uint8_t* u) {
    return u ? plat::rd_i32(u, CHR::OFF_CELL_X) : 0;
}
inline int32_t row(const uint8_t* u) {
    return u ? plat::rd_i32(u, CHR::OFF_CELL_Y) : 0;
}
inline bool away(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_BATTLE_MARK) != 0;
}
inline uint32_t action_class(const uint8_t* u) {
    return u ? plat::rd_u32(u, CHR::OFF_SEL_CLASS) : 0;
}
inline int64_t hp(const uint8_t* u) {
    return u ? plat::rd_i64(u, CHR::OFF_HP) : 0;
}
inline int64_t battle_value(const uint8_t* u, uint32_t index) {
    return u ? plat::rd_i64(u, CHR::OFF_BATTLE + 8 * index) : 0;
}

} // namespace btl_unit
