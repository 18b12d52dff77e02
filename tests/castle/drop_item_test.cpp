// The special-drop item: uses left, who may be chosen, and the reward the next battle finds.
#include <string>

#include "castle/drop_item.hpp"
#include "castle_world.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/info_popup.hpp"

namespace castle_test {
namespace {

class DropItem : public CastleWorld {
protected:
    void SetUp() override {
        CastleWorld::SetUp();
        for (int32_t kind : {5, 15, 11, 25}) md.kind_of(kind, "なかま");
        for (int32_t k = 0; k < kDropPairs; ++k) md.item(drop_item_reward_tbl[k], "ほうび", 6, 40);
        md.bind();
    }
    static void held(int32_t n) {
        plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * kDropItem, static_cast<uint32_t>(n));
    }
};

TEST_F(DropItem, UsesLeftAreTheItemsHeldLessTheUses) {
    struct Case {
        int32_t held, used, left;
    } cases[] = {{0, 0, 0}, {3, 0, 3}, {3, 3, 0}, {5, 3, 2}, {30, 0, 21}, {30, 20, 1}, {2, 4, 0}};
    for (const Case& c : cases) {
        for (int32_t k = 0; k < kDropPairs; ++k) drop_item_flag_set(drop_item_tbl[k].slot, k < c.used ? 2 : 0);
        held(c.held);
        EXPECT_EQ(drop_item_used_count(), c.used);
        EXPECT_EQ(drop_item_uses_left(), c.left) << c.held << " held, " << c.used << " used";
    }
}

TEST_F(DropItem, OnlyHiredCharactersWithoutTheirEventAreEligible) {
    EXPECT_EQ(drop_item_eligible(), 0);
    UnitSpec(5).make();                            // slot 2
    UnitSpec(15).state(CHR::STATE_OFFERED).make(); // an offer of the tavern, not hired
    UnitSpec(11).side(2).make();                   // a stage unit
    uint8_t* later = UnitSpec(25).state(CHR::STATE_OFFERED).make();
    EXPECT_EQ(drop_item_eligible(), 1);
    EXPECT_EQ(drop_item_list[0], 2);
    plat::wr_u32(later, CHR::OFF_STATE, CHR::STATE_READY); // hired since
    EXPECT_EQ(drop_item_eligible(), 2);
    EXPECT_EQ(drop_item_list[1], 12);
    drop_item_flag_set(2, kDropFlagSeen);
    EXPECT_EQ(drop_item_eligible(), 1);
    EXPECT_TRUE(drop_item_chr_used(5));
    EXPECT_FALSE(drop_item_chr_used(25));
    EXPECT_FALSE(drop_item_chr_used(4));
    EXPECT_EQ(drop_item_reward_tbl[17], drop_item_reward_tbl[20]); // the 18th and the 21st are one item
}

TEST_F(DropItem, TheRewardGoesToTheFirstPendingCharacterByTheNumberOfUses) {
    EXPECT_EQ(drop_item_reward_find(), 0); // no use yet: nothing pending, nothing read before the table
    drop_item_flag_set(7, kDropFlagRewarded);
    drop_item_flag_set(12, kDropFlagSeen);
    drop_item_flag_set(2, kDropFlagSeen);
    ASSERT_EQ(drop_item_reward_find(), 1);
    EXPECT_EQ(drop_item_reward_slot, 2);    // table order: slot 2 comes first
    EXPECT_EQ(drop_item_reward_item, 1779); // three uses
    stand_in_calls().clear();
    drop_item_reward_show();
    EXPECT_EQ(info_popup.count, 1);
    EXPECT_EQ(std::string(info_popup.lines[0]), std::string(item_name(1779)) + "を　発見した！");
    drop_item_reward_give();
    EXPECT_EQ(drop_item_flag(2), kDropFlagRewarded);
    EXPECT_EQ(bag_count_of(1779), 1);
    ASSERT_EQ(drop_item_reward_find(), 1);
    EXPECT_EQ(drop_item_reward_slot, 12);
    info_close();

    // A full stack leaves the flag pending for a later battle.
    plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * 1779, 999);
    EXPECT_EQ(drop_item_reward_find(), 0);
    EXPECT_EQ(drop_item_flag(12), kDropFlagSeen);
}

} // namespace
} // namespace castle_test
