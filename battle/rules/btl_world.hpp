// The world record's words that the spawner, the appearance and the playback read and count, by offset. Every
// reader answers 0 while no game is bound.
#pragma once
#include <cstdint>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

inline uint32_t btl_world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}
inline int64_t btl_world_i64(uint32_t off) {
    return sys_para ? plat::rd_i64(sys_para, off) : 0;
}
inline int64_t btl_adventure_level() {
    return btl_world_i64(SP::OFF_ADVENTURE_LEVEL);
}
inline bool btl_mission_running() {
    return btl_world_u32(SP::OFF_MISSION_FLAG) != 0;
}
// One more on a 32-bit counter of the world record.
inline void btl_world_count(uint32_t off) {
    if (sys_para) plat::wr_u32(sys_para, off, plat::rd_u32(sys_para, off) + 1);
}
// One more on a 64-bit counter, saturating.
inline void btl_count64(uint8_t* rec, uint32_t off) {
    if (rec) plat::wr_i64(rec, off, add_cap64(plat::rd_i64(rec, off), 1));
}
