// The castle's rooms: the type table and its prices, the grid, placing, removing and the default layout.
#include <cstring>
#include <string>

#include "castle/room_table.hpp"
#include "castle_rooms.hpp"
#include "castle_world.hpp"

namespace castle_test {
namespace {

using Rooms = CastleWorld;

TEST(RoomTable, PricesByRuleAndTable) {
    struct Case {
        int32_t type, n;
        int64_t price;
    } cases[] = {
        {3, 0, 10},          {3, 3, 40},     {3, 4, 50},     {3, 19, 10000},   {3, 20, 100000},
        {3, 25, 600000},     {4, 0, 100},    {4, 19, 2000},  {26, 11, 144000}, {26, 0, 1000},
        {27, 2, 1000},       {27, 3, 10000}, {27, 7, 30000}, {1, 4, 10000000}, {1, 5, 999999},
        {2, 4, 10000000000}, {8, 1, 10000},  {8, 2, 0},      {18, 2, 5000},    {9, 1, 50000},
    };
    for (const Case& c : cases) EXPECT_EQ(siro_room_cost(c.type, c.n), c.price) << c.type << " " << c.n;
    int32_t total = 0;
    for (int32_t t = 1; t < kRoomTypes; ++t) total += siro_room_max(t);
    EXPECT_EQ(total, 146);
}

TEST(RoomTable, KitsPicturesAndPaletteLines) {
    EXPECT_EQ(siro_parts_room_type(624 + 18), 18);
    EXPECT_EQ(siro_parts_room_type(624), -1); // item 624 builds nothing
    EXPECT_EQ(siro_parts_room_type(654), -1);
    EXPECT_STREQ(siro_parts_cid(3), "CID_PARTS_SIRO_DERU");
    EXPECT_STREQ(siro_parts_cid(0), "");
    EXPECT_EQ(siro_room_width(20), 4);
    EXPECT_EQ(siro_room_height(20), 2);
    for (int32_t t = 1; t < kRoomTypes; ++t) EXPECT_LE(std::strlen(siro_parts_cid(t)), 31u) << t;

    // Lines of 32 bytes: a short text one line, longer ones as many as they fill.
    char l[4][33];
    EXPECT_EQ(siro_room_desc_lines(10, l[0], l[1], l[2], l[3]), 1);
    EXPECT_STREQ(l[0], "仲間を募集する場所");
    EXPECT_STREQ(l[1], "");
    const size_t len = std::strlen(siro_room_desc(7));
    ASSERT_GT(len, 64u);
    EXPECT_EQ(siro_room_desc_lines(7, l[0], l[1], l[2], l[3]), len > 96 ? 4 : 3);
    EXPECT_EQ(std::strlen(l[0]), 32u);
    EXPECT_EQ(std::string(l[0]) + l[1] + l[2] + l[3], std::string(siro_room_desc(7)).substr(0, 128));
}

TEST_F(Rooms, ANewCastleHoldsTheDefaultLayoutAndPricesTheNextSortieRoom) {
    sys_para[SP::OFF_CASTLE_AREA] = 3;
    siro_room_reset();
    EXPECT_EQ(siro_room_list_count(), 11);
    EXPECT_EQ(sys_para[SP::OFF_CASTLE_AREA], 0);
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(room(i)[0], 0) << i;
    EXPECT_EQ(room(10), (std::array<int, 4>{0, 2, 3, 10}));
    EXPECT_EQ(siro_room_count(3), 4);
    EXPECT_EQ(siro_room_count(4), 3);
    EXPECT_EQ(siro_room_cost_next(3), 50); // ladder index 5
    // The default rooms do not overlap: every cell of each is its own.
    siro_grid_build();
    int32_t covered = 0;
    for (int32_t c : siro_grid) covered += c >= 0;
    int32_t cells = 0;
    for (int32_t i = 0; i < 11; ++i) cells += siro_room_width(room(i)[3]) * siro_room_height(room(i)[3]);
    EXPECT_EQ(covered, cells);
    EXPECT_EQ(siro_room_at(0, 4), 1); // the second YUKI_MAX at (0,3), 2 x 3
    EXPECT_EQ(siro_room_at(8, 0), -1);
    EXPECT_EQ(siro_room_at(-1, 0), -1);
}

TEST_F(Rooms, FittingStopsAtTheGridsEdgesAndAtOtherRooms) {
    struct Case {
        int32_t x, y, type;
        bool fits;
    } cases[] = {
        {6, 5, 1, false}, // 2 x 3 from row 5 passes row 6
        {6, 4, 1, true},  {7, 0, 3, true},   {7, 6, 3, true}, {7, 5, 20, false},
        {4, 5, 20, true}, {-1, 0, 3, false}, {0, 0, 0, true}, // type 0 always fits
    };
    for (const Case& c : cases) EXPECT_EQ(siro_room_fits(c.x, c.y, c.type), c.fits) << c.x << "," << c.y;
    siro_room_reset();
    EXPECT_FALSE(siro_room_fits(5, 1, 3)); // a BARIA covers (5,1)
    EXPECT_TRUE(siro_room_fits(5, 3, 3));
    // Another area's rooms take no cell here.
    sys_para[SP::OFF_CASTLE_AREA] = 1;
    EXPECT_TRUE(siro_room_fits(0, 0, 1));
}

TEST_F(Rooms, PlacingPaysTheNextPriceOrRefuses) {
    siro_room_reset();
    gold(1000);
    EXPECT_EQ(siro_room_place(4, 3, 1, 0), 0); // the third YUKI_MAX: 10,000 is too much
    EXPECT_EQ(siro_room_list_count(), 11);
    EXPECT_EQ(gold(), 1000);
    gold(10000);
    EXPECT_EQ(siro_room_place(4, 3, 1, 0), 1);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(room(11), (std::array<int, 4>{0, 4, 3, 1}));
    EXPECT_EQ(siro_room_place(4, 3, 3, 1), 0); // the cell is taken now
    // Free placing ignores the price and the maximum.
    for (int32_t x : {5, 6, 7}) EXPECT_EQ(siro_room_place(x, 6, 29, 1), 1);
    EXPECT_EQ(siro_room_count(29), 3);
    EXPECT_EQ(siro_room_place(7, 5, 29, 1), 1);
    // A full type is refused, not reported as placed, and costs nothing.
    gold(1000000);
    EXPECT_TRUE(siro_room_is_max(29));
    EXPECT_EQ(siro_room_place(7, 4, 29, 0), 0);
    EXPECT_EQ(siro_room_count(29), 4);
    EXPECT_EQ(gold(), 1000000);
    EXPECT_TRUE(siro_room_affordable(3));
    gold(49);
    EXPECT_FALSE(siro_room_affordable(3));
}

TEST_F(Rooms, RemovingCompactsInOrderAndTheOrbBreaksTheLastBarrier) {
    siro_room_reset();
    sys_para[SP::OFF_CASTLE_AREA] = 2;
    ASSERT_EQ(siro_room_place(0, 0, 4, 1), 1); // a barrier in another area, last in the list
    siro_room_remove(4);                       // the second barrier of area 0
    EXPECT_EQ(siro_room_list_count(), 11);
    EXPECT_EQ(room(3), (std::array<int, 4>{0, 5, 0, 4}));
    EXPECT_EQ(room(4), (std::array<int, 4>{0, 7, 0, 4}));
    EXPECT_EQ(room(5), (std::array<int, 4>{0, 5, 2, 3}));
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_ROOMS + 4 * 11), 0u); // the freed tail is zero
    siro_baria_room_break();
    EXPECT_EQ(siro_room_list_count(), 10);
    EXPECT_EQ(siro_room_count(4), 2); // the one of area 2 went, whatever the area
    EXPECT_EQ(room(4), (std::array<int, 4>{0, 7, 0, 4}));
    for (int32_t k = 0; k < 2; ++k) siro_baria_room_break();
    EXPECT_EQ(siro_room_count(4), 0);
    siro_baria_room_break(); // nothing left to break
    EXPECT_EQ(siro_room_list_count(), 8);
    siro_room_remove(1024);
    siro_room_remove(-1);
    EXPECT_EQ(siro_room_list_count(), 8);
}

// The building tab demolishes the room it holds: its record already has type 0, so the find is drawn by what the
// last of the rooms that stay cost (the first room's price when none stays); without item lists there is no find.
TEST_F(Rooms, ADemolishedRoomsFindIsDrawnByThePriceOfTheLastRoomThatStays) {
    struct Case {
        int32_t type, built;
        int64_t value;
    } cases[] = {
        {3, 2, 10}, // one of two sortie rooms: the first one's price
        {3, 1, 10}, {3, 5, 40}, {4, 3, 200}, {8, 1, 5000},
    };
    for (const Case& c : cases) {
        siro_room_reset();
        castle_rooms_set(c.type, c.built);
        siro_room_rec(siro_room_list_count() - 1)[SIRO_ROOM::OFF_TYPE] = 0; // lifted to be demolished
        EXPECT_EQ(siro_room_refund_value(c.type), c.value) << c.type << " " << c.built;
        EXPECT_EQ(siro_room_refund_item(c.type), 0) << c.type << " " << c.built;
    }
}

TEST_F(Rooms, ASetAsideRoomKeepsItsCountAndPrice) {
    siro_room_reset();
    const int64_t price = siro_room_cost_next(4);
    // The building tab lifts the barrier out of the list.
    std::memcpy(siro_aside_room, siro_room_rec(3), 4);
    siro_aside_active = 1;
    siro_room_remove(3);
    EXPECT_EQ(siro_room_count(4), 3);
    EXPECT_EQ(siro_room_cost_next(4), price);
    siro_aside_active = 0;
    EXPECT_EQ(siro_room_count(4), 2);
}

TEST_F(Rooms, MovesNeverPushTheListPastItsBound) {
    siro_room_reset();
    // Moves left 1,013 records of type 0 behind: the list is full.
    siro_room_rec(2)[SIRO_ROOM::OFF_TYPE] = 0;
    plat::wr_u32(sys_para, SP::OFF_ROOM_COUNT, 1024);
    plat::wr_u32(sys_para, SP::OFF_ROOMS + 4 * 1024, 0xdeadbeef); // what follows the list
    ASSERT_EQ(siro_room_place(2, 0, 2, 1), 1);
    EXPECT_EQ(siro_room_list_count(), 11);
    EXPECT_EQ(room(1), (std::array<int, 4>{0, 0, 3, 1}));
    EXPECT_EQ(room(2), (std::array<int, 4>{0, 5, 0, 4}));
    EXPECT_EQ(room(10), (std::array<int, 4>{0, 2, 0, 2})); // appended last
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_ROOMS + 4 * 1024), 0xdeadbeefu);
}

TEST_F(Rooms, TwoThousandMovesKeepTheListBoundedAndEveryRoomInPlace) {
    siro_room_reset();
    // Each move lifts a room (its record becomes type 0) and puts it down again a column on, or back.
    for (int32_t move = 0; move < 2000; ++move) {
        const bool out = move % 2 == 0;
        const int32_t index = siro_room_at(out ? 2 : 3, 3); // the tavern room, 2 x 2
        ASSERT_GE(index, 0) << move;
        siro_room_rec(index)[SIRO_ROOM::OFF_TYPE] = 0;
        ASSERT_EQ(siro_room_place(out ? 3 : 2, 3, 10, 1), 1) << move;
        ASSERT_LE(siro_room_list_count(), 1024) << move;
    }
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_ROOMS + 4 * 1024), 0u); // nothing written past the list
    EXPECT_EQ(siro_room_count(10), 1);
    EXPECT_EQ(siro_room_count(3), 4);
    EXPECT_EQ(siro_room_count(1), 2);
    EXPECT_EQ(room(siro_room_at(2, 3)), (std::array<int, 4>{0, 2, 3, 10}));
    EXPECT_EQ(siro_room_at(0, 4), siro_room_at(1, 5)); // the second YUKI_MAX still at (0, 3)
    EXPECT_EQ(room(siro_room_at(5, 0))[3], 4);
}

TEST_F(Rooms, ADamagedListIsReadWithinItsBounds) {
    siro_room_reset();
    plat::wr_u32(sys_para, SP::OFF_ROOM_COUNT, 70000);
    EXPECT_EQ(siro_room_list_count(), 1024);
    siro_room_rec(0)[SIRO_ROOM::OFF_TYPE] = 200; // names no room
    siro_room_rec(1)[SIRO_ROOM::OFF_X] = 250;
    siro_grid_build();
    EXPECT_EQ(siro_room_count(200), 0);
    EXPECT_EQ(siro_room_at(0, 0), -1);
    EXPECT_EQ(siro_room_count(3), 4);
}

} // namespace
} // namespace castle_test
