// The save block for the benchmarks on units: bound to the game and zeroed, with the first unit of the player's
// bank in use, its id and its kind.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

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

// A unit in use in a slot of the save block, standing on the field with its id, role and kind.
inline uint8_t* bench_standing_unit(int32_t slot, int32_t id, uint32_t role, int32_t kind) {
    uint8_t* u = chr_get_by_slot(slot);
    plat::wr_u32(u, CHR::OFF_IN_USE, 1);
    plat::wr_i32(u, CHR::OFF_UNIT_ID, id);
    plat::wr_u32(u, CHR::OFF_ROLE, role);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
    plat::wr_i32(u, CHR::OFF_KIND, kind);
    plat::wr_i32(u, CHR::OFF_BASE_KIND, kind);
    return u;
}

// A unit's values for a fight: each final value and its battle value alike (index 0 the HP, 1 the MP), HP and MP
// full, every resistance at 100.
struct BenchValue {
    uint32_t index;
    int64_t v;
};
inline void bench_fight_values(uint8_t* u, std::initializer_list<BenchValue> values) {
    for (const BenchValue& s : values) {
        plat::wr_i64(u, CHR::OFF_FINAL + 8 * s.index, s.v);
        plat::wr_i64(u, CHR::OFF_BATTLE + 8 * s.index, s.v);
    }
    plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
    plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
    for (uint32_t i = 0; i < CHR::RESIST_ENTRIES; i++) plat::wr_u16(u, CHR::OFF_RESIST_PCT + 2 * i, 100);
}
