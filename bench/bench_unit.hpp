// The save block for the benchmarks on units: bound to the game and zeroed, with the first unit of the player's
// bank in use, its id and its kind.
#pragma once
#include <cstdint>
#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"

inline uint8_t* bench_unit(int32_t kind) {
    game_para = save_static_block();
    sys_para = game_para + SAVE::OFF_SYS_PARA;
    std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
    uint8_t* unit = chr_get_by_slot(CHR_SLOTS::POOL_FIRST);
    plat::wr_u32(unit, CHR::OFF_IN_USE, 1);
    plat::wr_i32(unit, CHR::OFF_UNIT_ID, 256);
    plat::wr_u32(unit, CHR::OFF_KIND, static_cast<uint32_t>(kind));
    return unit;
}

// A unit in use in a slot of the save block, standing on the field (state 4) with its id, role and kind.
inline uint8_t* bench_standing_unit(int32_t slot, int32_t id, uint32_t role, int32_t kind) {
    uint8_t* u = chr_get_by_slot(slot);
    plat::wr_u32(u, CHR::OFF_IN_USE, 1);
    plat::wr_i32(u, CHR::OFF_UNIT_ID, id);
    plat::wr_u32(u, CHR::OFF_ROLE, role);
    plat::wr_u32(u, CHR::OFF_STATE, 4);
    plat::wr_i32(u, CHR::OFF_KIND, kind);
    plat::wr_i32(u, CHR::OFF_BASE_KIND, kind);
    return u;
}
