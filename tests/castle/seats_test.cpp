// Seats: how many the rooms allow, who may sit or be displaced, removal of rooms, the room tests and the
// bombardment power.
#include "castle_rooms.hpp"
#include "castle_world.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/turn_hooks.hpp"

namespace castle_test {
namespace {

using Seats = CastleWorld;

TEST_F(Seats, UsableSeatsFollowTheRoomsBuilt) {
    struct Case {
        int32_t type, rooms;
        int32_t cat, usable;
    } cases[] = {
        {18, 3, 2, 3},  {9, 2, 9, 2},   {25, 2, 11, 8},  {28, 1, 10, 4}, {27, 3, 16, 2}, {27, 3, 17, 1}, {27, 3, 18, 0},
        {27, 8, 19, 2}, {27, 8, 20, 0}, {26, 12, 15, 3}, {26, 4, 12, 3}, {26, 4, 13, 1}, {26, 4, 14, 0}, {16, 0, 0, 0},
    };
    for (const Case& c : cases) {
        castle_rooms_set(c.type, c.rooms);
        EXPECT_EQ(siro_chr_slot_count(c.cat), c.usable) << c.type << " x" << c.rooms << " cat " << c.cat;
    }
    castle_rooms_set(27, 3);
    EXPECT_TRUE(siro_seat_usable(17, 3));
    EXPECT_FALSE(siro_seat_usable(17, 4));
    castle_rooms_set(26, 4);
    EXPECT_TRUE(siro_seat_usable(12, 5));
    EXPECT_FALSE(siro_seat_usable(12, 6));
    EXPECT_FALSE(siro_seat_usable(11, 16)); // beyond the seats used
}

TEST_F(Seats, WhoIsHeldInARoom) {
    struct Case {
        uint32_t room, state;
        bool free;
    } cases[] = {
        {0, CHR::STATE_RESTING, true},
        {16, CHR::STATE_RESTING, false},
        {16, CHR::STATE_PLACED, true},
        {24, CHR::STATE_OFFERED, false},
        {18, 1, false},
        {18, CHR::STATE_RETREATED, false},
        {18, CHR::STATE_WARMING, true},
        {18, CHR::STATE_RESTING, true},
        {26, 14, false},
        {26, CHR::STATE_WARMING, true},
        {27, CHR::STATE_WARMING, false},
        {27, CHR::STATE_TRAINING, false},
        {27, CHR::STATE_READY, true},
        {9, CHR::STATE_PLACED, true},
        {25, CHR::STATE_OFFERED, true},
    };
    uint8_t* u = UnitSpec(8).make();
    for (const Case& c : cases) {
        plat::wr_u32(u, CHR::OFF_ROOM_TYPE, c.room);
        plat::wr_u32(u, CHR::OFF_STATE, c.state);
        EXPECT_EQ(siro_chr_can_sit(u), c.free) << c.room << " state " << c.state;
    }
    EXPECT_TRUE(siro_chr_can_sit(nullptr));
}

TEST_F(Seats, TakingASeatMovesTheUnitAndDisplacesOnlyAFreeOccupant) {
    castle_rooms_set(16, 2);
    castle_rooms_set(18, 1);
    siro_chr_cat = 0;
    uint8_t* a = UnitSpec(8).make();
    uint8_t* b = UnitSpec(8).make();
    ASSERT_EQ(siro_seat_try(0, a), 1);
    EXPECT_EQ(siro_slots(0, 0), id(a));
    EXPECT_EQ(mark(a), 16u);
    EXPECT_EQ(siro_chr_category(a), 0);
    EXPECT_TRUE(siro_chr_has_fukatu_room(a));
    EXPECT_FALSE(siro_chr_has_gold_room(a));
    // Resting after a knock-out, a can be neither lifted nor displaced.
    plat::wr_u32(a, CHR::OFF_STATE, CHR::STATE_RESTING);
    EXPECT_FALSE(siro_seat_changeable(0, 0));
    EXPECT_EQ(siro_seat_try(0, b), 0);
    EXPECT_EQ(siro_seat_place(0, 0, b), 0);
    plat::wr_u32(a, CHR::OFF_STATE, CHR::STATE_READY);
    ASSERT_EQ(siro_seat_try(0, b), 1); // b displaces a
    EXPECT_EQ(mark(a), 0u);
    EXPECT_EQ(siro_chr_room_type(a), -1);
    // b moves on to the gold room and leaves its seat.
    siro_chr_cat = 2;
    ASSERT_EQ(siro_seat_try(0, b), 1);
    EXPECT_EQ(siro_slots(0, 0), 0u);
    EXPECT_TRUE(siro_chr_has_gold_room(b));
    EXPECT_EQ(siro_seat_try(1, a), 0); // the room has one seat
    // Eggs sit only in egg rooms, and there only an idle warmer joins them.
    uint8_t* e = egg(5);
    siro_chr_cat = 0;
    EXPECT_EQ(siro_seat_try(1, e), 0);
    castle_rooms_set(27, 1);
    siro_chr_cat = 16;
    EXPECT_EQ(siro_seat_try(0, e), 1);
    plat::wr_u32(a, CHR::OFF_STATE, CHR::STATE_PLACED);
    EXPECT_EQ(siro_seat_try(1, a), 0);
    plat::wr_u32(a, CHR::OFF_STATE, CHR::STATE_READY);
    EXPECT_EQ(siro_seat_try(1, a), 1);
    EXPECT_EQ(siro_seat_try(4, b), 0); // group 1 needs a second egg room
    EXPECT_EQ(siro_room_occupancy(27), 1);
    EXPECT_EQ(siro_room_occupancy(18), 1);
    EXPECT_EQ(siro_room_occupancy(3), -1);
    EXPECT_EQ(siro_chr_cat_count(), 3);
    // Leaving the castle takes a unit out of the egg room only.
    siro_chr_leave_tamago(a);
    EXPECT_EQ(siro_slots(16, 1), 0u);
    siro_chr_leave_tamago(b);
    EXPECT_TRUE(siro_chr_has_gold_room(b));
    siro_chr_leave_tamago(nullptr);
}

TEST_F(Seats, RemovingARoomUnseatsThoseBeyondTheSeatsLeft) {
    siro_room_reset();
    uint8_t* u[3];
    for (int32_t k = 0; k < 2; ++k) ASSERT_EQ(siro_room_place(4 + 2 * k, 3, 18, 1), 1);
    siro_chr_cat = 2;
    for (int32_t k = 0; k < 2; ++k) {
        u[k] = UnitSpec(8).make();
        ASSERT_EQ(siro_seat_try(k, u[k]), 1);
    }
    // The second ROOM_GOLD goes: seat 1 of category 2 empties and its unit loses the mark.
    siro_room_remove(12);
    EXPECT_EQ(siro_room_count(18), 1);
    EXPECT_EQ(siro_slots(2, 0), id(u[0]));
    EXPECT_EQ(siro_slots(2, 1), 0u);
    EXPECT_EQ(mark(u[1]), 0u);
    EXPECT_EQ(mark(u[0]), 18u);
    // Of type 22 (category 6) likewise.
    castle_rooms_set(22, 2);
    siro_chr_cat = 6;
    u[2] = UnitSpec(8).make();
    ASSERT_EQ(siro_seat_try(1, u[2]), 1);
    siro_room_remove(siro_room_list_count() - 1);
    EXPECT_EQ(siro_slots(6, 1), 0u);
    EXPECT_FALSE(siro_chr_has_mov_room(u[2]));
}

TEST_F(Seats, DeletionIsRefusedWhileSeatsAreNeeded) {
    castle_rooms_set(18, 2);
    siro_chr_cat = 2;
    uint8_t* a = UnitSpec(8).make();
    uint8_t* b = UnitSpec(8).make();
    ASSERT_EQ(siro_seat_try(0, a), 1);
    // The room being moved is out of the count: one room left for one unit.
    castle_rooms_set(18, 1);
    EXPECT_TRUE(siro_room_may_delete(18));
    castle_rooms_set(18, 2);
    ASSERT_EQ(siro_seat_try(1, b), 1);
    castle_rooms_set(18, 1);
    EXPECT_FALSE(siro_room_may_delete(18));
    EXPECT_STREQ(siro_room_refusal, "配置したキャラ人数より、部屋が少なくなるので削除できません！");
    EXPECT_TRUE(siro_room_may_delete(3)); // seats nobody
    // The egg room while anyone warms, the farm while anyone copies.
    EXPECT_TRUE(siro_room_may_delete(27));
    plat::wr_u32(a, CHR::OFF_STATE, CHR::STATE_WARMING);
    EXPECT_FALSE(siro_room_may_delete(27));
    EXPECT_STREQ(siro_room_refusal, "温め中は削除できません！");
    EXPECT_TRUE(siro_room_may_delete(26));
    plat::wr_u32(b, CHR::OFF_STATE, 14);
    EXPECT_FALSE(siro_room_may_delete(26));
    EXPECT_STREQ(siro_room_refusal, "複製中は削除できません！");
}

TEST_F(Seats, RemovingAnEggRoomEmptiesEveryEggGroup) {
    castle_rooms_set(27, 3);
    siro_chr_cat = 17;
    uint8_t* e = egg(4);
    ASSERT_EQ(siro_seat_try(0, e), 1);
    siro_room_remove(0);
    EXPECT_EQ(siro_slots(17, 0), 0u);
    EXPECT_EQ(mark(e), 0u);
}

TEST_F(Seats, ClearingAGroupLeavesHeldUnits) {
    castle_rooms_set(16, 3);
    siro_chr_cat = 0;
    uint8_t* a = UnitSpec(8).make();
    uint8_t* b = UnitSpec(8).make();
    ASSERT_EQ(siro_seat_try(0, a), 1);
    ASSERT_EQ(siro_seat_try(2, b), 1);
    plat::wr_u32(b, CHR::OFF_STATE, CHR::STATE_RESTING);
    siro_group_clear(0);
    EXPECT_EQ(siro_slots(0, 0), 0u);
    EXPECT_EQ(mark(a), 0u);
    EXPECT_EQ(siro_slots(0, 2), id(b));
    EXPECT_EQ(siro_cat_used(0), 1);
}

TEST_F(Seats, OnlyIdleGunnersAddToTheBombardment) {
    castle_rooms_set(9, 5);
    siro_chr_cat = kCatHogeki;
    const int64_t levels[] = {10, 20, 40};
    uint8_t* u[3];
    for (int32_t k = 0; k < 3; ++k) {
        u[k] = UnitSpec(8).level(levels[k]).make();
        ASSERT_EQ(siro_seat_try(k, u[k]), 1);
    }
    EXPECT_EQ(siro_houdan_power(), 70);
    plat::wr_u32(u[2], CHR::OFF_STATE, CHR::STATE_PLACED); // away on a sortie
    EXPECT_EQ(siro_houdan_power(), 30);
}

} // namespace
} // namespace castle_test
