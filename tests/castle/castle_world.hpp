// A bound, zeroed save block with a hero kind and the standard items, for the castle's rules.
#pragma once
#include <gtest/gtest.h>

#include <array>

#include "call_record.hpp"
#include "castle/rooms.hpp"
#include "castle/seats.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"

namespace castle_test {

class CastleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        stand_in_script() = StandInScript{};
        stand_in_calls().clear();
        siro_aside_active = 0;
        siro_chr_cat = 0;
        siro_chr_action = 0;
        md.kind_of(8, "ヒーロー").cls(10);
        md.kind_of(600, "ぷるぷる").cls(1);
        items_standard(md);
    }
    // The flag is a global that outlives the fixture, and siro_room_count still counts a room set
    // aside.
    void TearDown() override { siro_aside_active = 0; }
    static void gold(int64_t g) { plat::wr_i64(sys_para, SP::OFF_GOLD, g); }
    static int64_t gold() { return plat::rd_i64(sys_para, SP::OFF_GOLD); }
    static uint32_t mark(const uint8_t* u) { return plat::rd_u32(u, CHR::OFF_ROOM_TYPE); }
    static uint32_t state(const uint8_t* u) { return plat::rd_u32(u, CHR::OFF_STATE); }
    static uint32_t id(const uint8_t* u) { return plat::rd_u32(u, CHR::OFF_UNIT_ID); }
    // A room record {area, x, y, type} of the list.
    static std::array<int, 4> room(int32_t i) {
        const uint8_t* r = siro_room_rec(i);
        return {r[0], r[1], r[2], r[3]};
    }
    static uint8_t* egg(int64_t level) {
        uint8_t* e = UnitSpec(600).level(level).state(CHR::STATE_LAID).make();
        plat::wr_u32(e, CHR::OFF_EGG_MARK, 1);
        return e;
    }

    MasterData md;
};

} // namespace castle_test
