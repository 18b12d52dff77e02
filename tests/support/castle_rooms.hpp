// Tests give the castle a number of rooms of a type: records in the bound world's room list, in an area of their
// own so that they take no cell of the area the castle shows; the seats stay as they are.
#pragma once
#include <cstdint>

#include "castle/rooms.hpp"
#include "castle/seats.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"

inline void castle_rooms_set(int32_t type, int32_t n) {
    // The type's records go without unseating anybody, the others keep their order.
    uint32_t kept = 0;
    for (int32_t i = 0; i < siro_room_list_count(); ++i) {
        const uint32_t rec = plat::rd_u32(sys_para, SP::OFF_ROOMS + 4 * i);
        if (siro_room_rec(i)[SIRO_ROOM::OFF_TYPE] != type) plat::wr_u32(sys_para, SP::OFF_ROOMS + 4 * kept++, rec);
    }
    for (uint32_t i = kept; i < SIRO_ROOM::MAX; ++i) plat::wr_u32(sys_para, SP::OFF_ROOMS + 4 * i, 0);
    plat::wr_u32(sys_para, SP::OFF_ROOM_COUNT, kept);
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t count = plat::rd_u32(sys_para, SP::OFF_ROOM_COUNT);
        uint8_t* rec = sys_para + SP::OFF_ROOMS + count * SIRO_ROOM::SIZE;
        rec[SIRO_ROOM::OFF_AREA] = 7;
        rec[SIRO_ROOM::OFF_X] = 0;
        rec[SIRO_ROOM::OFF_Y] = 0;
        rec[SIRO_ROOM::OFF_TYPE] = static_cast<uint8_t>(type);
        plat::wr_u32(sys_para, SP::OFF_ROOM_COUNT, count + 1);
    }
}

// Seats the unit in the first free seat of the room type's category (type 0: takes it out of every seat).
inline void castle_seat_set(uint8_t* unit, int32_t type) {
    siro_chr_remove(unit);
    plat::wr_u32(unit, CHR::OFF_ROOM_TYPE, 0);
    const int32_t c = siro_type_category(type);
    if (type == 0 || c < 0) return;
    int32_t s = 0;
    while (siro_slots(c, s) != 0) ++s;
    siro_seat_set(c, s, plat::rd_u32(unit, CHR::OFF_UNIT_ID));
    plat::wr_u32(unit, CHR::OFF_ROOM_TYPE, static_cast<uint32_t>(type));
}
