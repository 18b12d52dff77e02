// The medal card: counter and cell modes, hand-ins and their rewards, the exchange stock once the card is full.
#include <gtest/gtest.h>

#include "data/bag.hpp"
#include "main_world.hpp"
#include "mainscene/medal.hpp"

namespace {

using namespace main_test;

class Medals : public MainWorld {
protected:
    void SetUp() override {
        MainWorld::SetUp();
        items_standard(md);
        md.item(20, "ごほうび０", 6, 40);
        md.item(21, "ごほうび１", 6, 40);
        md.item(22, "ごほうび２", 6, 40);
        md.list(0, kMedalRewardList, {20, 21, 22});
        md.list(1, kMedalExchangeList, {1889});
    }
    void found(int32_t n) { plat::wr_i32(sys_para, SP::OFF_MEDALS, n); }
    void stock(int32_t n) { plat::wr_i32(sys_para, SP::OFF_MEDALS_BEYOND25, n); }
    void cell_mode() { plat::wr_u32(sys_para, SP::OFF_MEDAL_MODE, 1); }
    uint8_t cell(int32_t i) { return sys_para[SP::OFF_MEDAL_CELLS + i]; }
    int32_t counter() { return plat::rd_i32(sys_para, SP::OFF_MEDAL_COUNTER); }
    int32_t recount() { return plat::rd_i32(sys_para, SP::OFF_MEDAL_RECOUNT); }
};

// A hand-in as the medal king's script makes it: the reward of the first empty place, then the medal.
TEST_F(Medals, AHandInFillsCellZeroAndGivesRewardZero) {
    cell_mode();
    found(1);
    ASSERT_EQ(medal_can_add(), 1);
    const int32_t reward = medal_reward_item(-1);
    EXPECT_EQ(reward, 20);
    ASSERT_TRUE(bag_can_add(reward));
    medal_add();
    bag_add(reward);
    EXPECT_EQ(cell(0), 1);
    EXPECT_EQ(cell(1), 0);
    EXPECT_EQ(recount(), 1);
    EXPECT_EQ(medal_count(), 1);
    EXPECT_EQ(bag_count_of(20), 1);
    // Every medal found is handed in now: no further hand-in, although places are left.
    EXPECT_EQ(medal_can_add(), 0);
    EXPECT_EQ(medal_reward_item(-1), 21); // the next place's reward
}

TEST_F(Medals, ACounterCountsHandInsAndACardCountsItsCells) {
    found(30);
    for (int32_t i = 0; i < 24; i++) medal_add();
    EXPECT_EQ(counter(), 24);
    EXPECT_EQ(medal_count(), 24);
    EXPECT_FALSE(medal_is_full());
    EXPECT_EQ(medal_can_add(), 1);
    medal_add();
    EXPECT_TRUE(medal_is_full());
    EXPECT_EQ(medal_can_add(), 0);
    // On a card the cells are counted anew, whatever the recount says.
    cell_mode();
    sys_para[SP::OFF_MEDAL_CELLS + 3] = 1;
    sys_para[SP::OFF_MEDAL_CELLS + 7] = 1;
    EXPECT_EQ(medal_count(), 2);
}

TEST_F(Medals, ACardWithAGapIsFilledAtTheGapFirst) {
    cell_mode();
    found(5);
    for (int32_t i : {0, 2}) sys_para[SP::OFF_MEDAL_CELLS + i] = 1;
    plat::wr_i32(sys_para, SP::OFF_MEDAL_RECOUNT, 2);
    EXPECT_EQ(medal_reward_item(-1), 21); // place 1's reward
    medal_add();
    EXPECT_EQ(cell(1), 1);
    EXPECT_EQ(recount(), 3);
    EXPECT_EQ(medal_reward_item(-1), 0); // place 3 lies past the end of the short reward list
    EXPECT_EQ(medal_reward_item(2), 22);
    EXPECT_EQ(medal_reward_item(3), 0);
}

TEST_F(Medals, AFullCardTakesThreeFromTheStockForAnExchange) {
    plat::wr_i32(sys_para, SP::OFF_MEDAL_COUNTER, 25);
    stock(4);
    EXPECT_EQ(medal_exchange_ok(), 1);
    medal_add();
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_MEDALS_BEYOND25), 1);
    EXPECT_EQ(counter(), 25); // the card is unchanged
    EXPECT_EQ(medal_exchange_ok(), 0);
    medal_add(); // fewer than three: nothing happens
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_MEDALS_BEYOND25), 1);
    // Nothing of the exchange list fits the bag: no exchange either.
    stock(9);
    md.list(1, kMedalExchangeList, {});
    EXPECT_EQ(medal_exchange_ok(), 0);
}

TEST_F(Medals, WithoutAGameOrAListNothingIsHandedIn) {
    md.list(0, "ほかのリスト", {20});
    EXPECT_EQ(medal_reward_item(0), 0);
    sys_para = nullptr;
    EXPECT_EQ(medal_count(), 0);
    EXPECT_EQ(medal_can_add(), 0);
    EXPECT_EQ(medal_exchange_ok(), 0);
    medal_add();
}

} // namespace
