// The map block: making and removing records, ids, the saved records, the sale of marked maps and the round trip
// through the save block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "quest/tizu_create.hpp"
#include "tizu_world.hpp"

namespace {

using namespace tizu_test;

class TizuBlock : public World {};

TEST_F(TizuBlock, RemovalClosesTheGapAndIdsAreReused) {
    const uint8_t* fresh = tizu_alloc();
    EXPECT_EQ(fresh[TIZU::OFF_FLAGS], TIZU::F_NEW);
    EXPECT_EQ(fresh[TIZU::OFF_STATE], 1);
    EXPECT_EQ(id_of(fresh), 256);
    EXPECT_EQ(id_of(blank_map(1)), 257);
    EXPECT_EQ(id_of(blank_map()), 258);

    tizu_remove(tizu_find(257));
    EXPECT_EQ(tizu_count(), 2);
    EXPECT_EQ(id_of(tizu_at(0)), 256);
    EXPECT_EQ(id_of(tizu_at(1)), 258);
    const uint8_t* third = tizu_quest_block + TQB::OFF_MAPS + 2 * TIZU::SIZE;
    EXPECT_TRUE(std::all_of(third, third + TIZU::SIZE, [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(tizu_find(257), nullptr);
    EXPECT_EQ(tizu_count_normal(), 2);
    EXPECT_EQ(tizu_count_maou(), 0);
    EXPECT_EQ(id_of(blank_map()), 257); // the lowest free id, not the next higher one

    // Look-ups of a missing map.
    EXPECT_EQ(tizu_party_max(999), 1);
    EXPECT_EQ(tizu_turn_limit(999), 1);
    EXPECT_EQ(tizu_stars(999), 0);
}

TEST_F(TizuBlock, HolesAreFilledFirst) {
    for (int i = 0; i < 3; i++) blank_map();
    tizu_at(1)[TIZU::OFF_STATE] = 0; // a hole left in place
    uint8_t* r = tizu_alloc();
    EXPECT_EQ(r, tizu_at(1));
    EXPECT_EQ(id_of(r), 257);
    EXPECT_EQ(tizu_count(), 3);
}

// Only the first 256 records reach a save, so no map is made past them; a throw-away record may be.
TEST_F(TizuBlock, NoRecordPastTheSavedOnes) {
    for (int i = 0; i < 256; i++) ASSERT_NE(tizu_alloc(), nullptr);
    EXPECT_EQ(tizu_alloc(), nullptr);
    tizu_limit_off = 1;
    EXPECT_EQ(tizu_create_reward(), 0);
    tizu_alloc_scratch = true;
    uint8_t* extra = tizu_alloc();
    tizu_alloc_scratch = false;
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(id_of(extra), 256 + 256);
    tizu_remove(extra);
    EXPECT_EQ(tizu_count(), 256);
}

TEST_F(TizuBlock, FourMarkedMapsSellForTwoThousandGold) {
    for (int i = 0; i < 6; i++) blank_map();
    for (int i : {1, 2, 3, 5}) tizu_at(i)[TIZU::OFF_STATE] |= TIZU::S_SALE; // three of them side by side
    EXPECT_EQ(tizu_sell_price(), 2000);
    EXPECT_EQ(tizu_sell_selected(), 4);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 2000);
    ASSERT_EQ(tizu_count(), 2);
    EXPECT_EQ(id_of(tizu_at(0)), 256);
    EXPECT_EQ(id_of(tizu_at(1)), 260);
    EXPECT_EQ(tizu_sell_price(), 0);
    EXPECT_EQ(tizu_sell_selected(), 0);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 2000); // nothing more was paid

    tizu_at(0)[TIZU::OFF_STATE] |= TIZU::S_SALE;
    tizu_sell_clear();
    EXPECT_EQ(tizu_sell_price(), 0);
}

TEST_F(TizuBlock, HundredMapsOfEachKindRoundTripThroughTheSaveBlock) {
    set_level(150);
    for (int i = 0; i < 100; i++) {
        ASSERT_NE(tizu_create_reward(), 0);
        ASSERT_NE(tizu_create_maou(), 0);
    }
    EXPECT_EQ(tizu_create_reward(), 0);
    EXPECT_EQ(tizu_create_maou(), 0);
    for (uint32_t i = 0; i < 180 * TQB::QUEST_SIZE; i += 7) tizu_quest_block[TQB::OFF_QUESTS + i] = uint8_t(i);
    plat::wr_i32(tizu_quest_block, TQB::OFF_QUEST_COUNT, 180);
    const std::vector<uint8_t> before(tizu_quest_block, tizu_quest_block + TQB::SIZE);

    save_tizu_pack();
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_TIZU_COUNT), 200);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_QUEST_COUNT), 180);
    EXPECT_EQ(std::memcmp(sys_para + SP::OFF_TIZU, before.data() + TQB::OFF_MAPS, 256 * TIZU::SIZE), 0);
    EXPECT_EQ(std::memcmp(sys_para + SP::OFF_QUESTS, before.data() + TQB::OFF_QUESTS, 180 * TQB::QUEST_SIZE), 0);

    std::memset(tizu_quest_block, 0xAB, TQB::SIZE); // unpacking starts from zero
    save_tizu_unpack();
    EXPECT_EQ(std::memcmp(tizu_quest_block, before.data(), TQB::SIZE), 0);
    EXPECT_EQ(tizu_count_normal(), 100);
    EXPECT_EQ(tizu_count_maou(), 100);
}

TEST_F(TizuBlock, DamagedCountsStayInsideTheSavedRecords) {
    plat::wr_i32(sys_para, SP::OFF_TIZU_COUNT, 100000);
    plat::wr_i32(sys_para, SP::OFF_QUEST_COUNT, -4);
    save_tizu_unpack();
    EXPECT_EQ(plat::rd_i32(tizu_quest_block, TQB::OFF_MAP_COUNT), 256);
    EXPECT_EQ(plat::rd_i32(tizu_quest_block, TQB::OFF_QUEST_COUNT), 0);
    EXPECT_EQ(tizu_find(256), nullptr);
}

TEST_F(TizuBlock, NothingBoundNothingFound) {
    tizu_quest_block = nullptr;
    EXPECT_EQ(tizu_count(), 0);
    EXPECT_EQ(tizu_alloc(), nullptr);
    EXPECT_EQ(tizu_find(256), nullptr);
    EXPECT_EQ(tizu_create_reward(), 0);
    save_tizu_pack(); // never bound: the save keeps what it holds
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_TIZU_COUNT), 0);
}

} // namespace
