// The unit-record fields that the battle rules read and write on every look-up, by name. Every reader accepts a
// missing record and answers 0.
#pragma once
#include <cstdint>

#include "battle/rules/btl_grid.hpp"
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
// The grid cell the unit stands on.
inline int32_t cell(const uint8_t* u) {
    return btl_cell(col(u), row(u));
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
// The low 32 bits of a battle value, as the rules that read a bonus as a 32-bit value do.
inline int32_t battle_value32(const uint8_t* u, uint32_t index) {
    return u ? plat::rd_i32(u, CHR::OFF_BATTLE + 8 * index) : 0;
}
// The derived value that the unit recompute left, which the battle values start from.
inline int64_t derived_value(const uint8_t* u, uint32_t index) {
    return u ? plat::rd_i64(u, CHR::OFF_FINAL + 8 * index) : 0;
}
inline int64_t level(const uint8_t* u) {
    return u ? plat::rd_i64(u, CHR::OFF_LEVEL) : 0;
}
inline int64_t mp(const uint8_t* u) {
    return u ? plat::rd_i64(u, CHR::OFF_MP) : 0;
}
// The HP and MP an action's commit works on until its after-step makes them current.
inline int64_t hp_work(const uint8_t* u) {
    return u ? plat::rd_i64(u, CHR::OFF_HP_WORK) : 0;
}
inline int64_t mp_work(const uint8_t* u) {
    return u ? plat::rd_i64(u, CHR::OFF_MP_WORK) : 0;
}
// Made for a stage: it acts automatically.
inline bool stage_unit(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_STAGE_UNIT) != 0;
}
// The word the learn roll clears is the boost mark that an action's start may set; it widens the action's area.
inline bool boost_mark(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_LEARN_MARK) != 0;
}
// The fixed flag doubles as the mark that the unit has called for help already.
inline bool call_done(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_FIXED_FLAG) != 0;
}
inline int32_t call_rate(const uint8_t* u) {
    return u ? static_cast<int8_t>(u[CHR::OFF_CALL_RATE]) : 0;
}
inline int32_t reflect_rate(const uint8_t* u) {
    return u ? static_cast<int16_t>(plat::rd_u16(u, CHR::OFF_REFLECT_RATE)) : 0;
}
inline int32_t equip_evasion(const uint8_t* u) {
    return u ? static_cast<int16_t>(plat::rd_u16(u, CHR::OFF_EQUIP_EVASION)) : 0;
}
// The class of the last action on the unit (1 physical).
inline uint32_t effect_class(const uint8_t* u) {
    return u ? u[CHR::OFF_EFFECT_CLASS] : 0;
}
// The per-action flag bytes, cleared when an action starts.
enum ActFlag : uint32_t { kChargeUsed = 0, kSleepBroken = 1, kConfusionBroken = 2, kGuardUsed = 3 };
inline bool act_flag(const uint8_t* u, ActFlag f) {
    return u && u[CHR::OFF_ACT_FLAGS + f] != 0;
}
inline void set_act_flag(uint8_t* u, ActFlag f, bool v) {
    if (u) u[CHR::OFF_ACT_FLAGS + f] = v ? 1 : 0;
}
inline bool no_revival(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_NO_REVIVAL) != 0;
}
// The equipment counters by attribute that the recompute of the unit counts.
inline int32_t equip_counter(const uint8_t* u, uint32_t n) {
    return u && n < CHR::ATTR_COUNTERS ? plat::rd_u16(u, CHR::OFF_ATTR_COUNTERS + 2 * n) : 0;
}

} // namespace btl_unit
