// The treasure chest: the special drop item's schedule by adventure level, the prize drawn from the rare list, an
// item marked for sale paid out as gold, and a chest that holds nothing.
#include "act_world.hpp"
#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/save.hpp"
#include "data/units/chr_records.hpp"

namespace turn_test {
namespace {

constexpr int32_t kSpecial = 2221, kRare = 1889;

class Chest : public ActWorld {
protected:
    void SetUp() override {
        ActWorld::SetUp();
        items_standard(md);
        md.list(0, "レアドロップ", {kRare});
        ASSERT_TRUE(md.bind());
    }
    static void level(int64_t v) { plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, v); }
    static void taken(uint32_t flag) { sys_para[SP::OFF_LEVEL_MILESTONES + flag] = 1; }
    static bool is_taken(uint32_t flag) { return sys_para[SP::OFF_LEVEL_MILESTONES + flag] != 0; }
    // A chest beside the unit, opened by the unit's action to its end; what the unit said.
    std::string open_chest() {
        uint8_t* a = unit_at(4, 3);
        chest = unit_id(unit_at(5, 3, 2, kKindChest));
        btl_act_begin_fresh(a);
        btl_act_goto_chest(btl_cell(5, 3));
        stand_in_calls().clear();
        EXPECT_TRUE(act_to_end());
        std::string said;
        for (const std::string& c : stand_in_calls())
            if (c.rfind("btl_serifu_text ", 0) == 0) said = c.substr(c.find(' ', 16) + 1);
        return said;
    }
    int32_t chest = -1;
};

// Seven entries, each due from its adventure level until taken: exactly at it (2; one level earlier in mode 1) or
// past it (1). The last waits for every one of its companion kinds to have been hired.
TEST_F(Chest, TheSpecialSchedule) {
    const struct {
        int64_t level;
        std::vector<uint32_t> taken;
        int32_t mode0, mode1;
    } cases[] = {
        {1, {}, 0, 0},
        {19, {}, 0, 2},
        {20, {}, 2, 1},
        {21, {}, 1, 1},
        {66, {9}, 2, 1},
        {65, {9}, 0, 2},
        {70, {9, 10}, 0, 0},
        {199, {9, 10, 11, 12, 13}, 2, 1},
        {500, {9, 10, 11, 12, 13, 14}, 0, 0},
    };
    for (const auto& c : cases) {
        world_clear();
        level(c.level);
        for (uint32_t f : c.taken) taken(f);
        EXPECT_EQ(chest_special_due(0), c.mode0) << c.level;
        EXPECT_EQ(chest_special_due(1), c.mode1) << c.level;
    }
    // The taking marks the first entry due, none past the level.
    world_clear();
    level(67);
    taken(9);
    chest_special_mark();
    EXPECT_TRUE(is_taken(10));
    EXPECT_FALSE(is_taken(11));
    chest_special_mark();
    EXPECT_FALSE(is_taken(11)) << "not yet due";
}

TEST_F(Chest, TheLastEntryWaitsForItsCompanions) {
    level(300);
    for (uint32_t f : {9, 10, 11, 12, 13, 14}) taken(f);
    EXPECT_EQ(chest_special_due(0), 0);
    for (int32_t kind : {5, 11, 13, 15, 17, 25, 30, 32, 36, 37, 53, 54, 97, 109, 120, 141, 155, 157, 196, 231, 494}) {
        md.kind_of(kind, "なかま");
        uint8_t* u = UnitSpec(kind).make();
        plat::wr_u32(u, CHR::OFF_ROLE, 1);
    }
    EXPECT_EQ(chest_special_due(0), 1);
}

// The prize: the special item while due (the schedule's entry taken), unless the bag holds 21 of it; then a rare
// item the bag can take.
TEST_F(Chest, ThePrize) {
    level(20);
    EXPECT_EQ(chest_item_draw(), kSpecial);
    EXPECT_TRUE(is_taken(9));
    EXPECT_EQ(chest_item_draw(), kRare) << "nothing more due";
    world_clear();
    level(20);
    plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * kSpecial, 21);
    EXPECT_EQ(chest_item_draw(), kRare);
    EXPECT_FALSE(is_taken(9));
}

TEST_F(Chest, OpeningAChest) {
    level(1);
    EXPECT_EQ(open_chest(), std::string(item_name(kRare)) + "を　てにいれた！！");
    EXPECT_EQ(calls("btl_eff_start 6 " + std::to_string(chest)), 1) << "the chest fades as it opens";
    EXPECT_EQ(bag_count_of(kRare), 1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_CHESTS), 1);
    // Marked for sale: its price goes to the gold, never into the bag.
    battle_world_clear();
    sys_para[SP::OFF_ITEM_AUTO_SELL + kRare] = 1;
    const std::string sold = open_chest();
    EXPECT_EQ(bag_count_of(kRare), 0);
    EXPECT_NE(sold.find("を　てにいれ、"), std::string::npos) << sold;
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), item_sell_price(kRare));
    // Nothing the bag can take: 10 gold.
    battle_world_clear();
    md.list(0, "レアドロップ", {});
    EXPECT_EQ(open_chest(), "１０Ｇ　手にいれた！！");
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 10);
}

} // namespace
} // namespace turn_test
