// Drops, steals and the named item lists.
#include <gtest/gtest.h>

#include <string>

#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "quest/drops.hpp"
#include "quest/item_lists.hpp"
#include "quest/tizu_create.hpp"
#include "tizu_world.hpp"

namespace {

using namespace tizu_test;

// Fixture for the item-picking rules. The tests write the mission words in sys_para, queue fixed
// rolls with next_rolls and then check which item id comes back, with 0 meaning no item.
class Drops : public World {
protected:
    // Copies only the first count entries, because ids past the count are not part of the last
    // collection. Comparing the vectors also checks the order of collection.
    std::vector<int32_t> candidates() const { return {item_cand.ids, item_cand.ids + item_cand.count}; }
    // A map battle running on a new map of the given stars.
    uint8_t* map_battle(int32_t stars) {
        // The record must exist first, since its id is what the run map word holds. With flag 1
        // and run kind 1, drop_rate looks up the stars through that id.
        uint8_t* r = blank_map(0, stars);
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 1);
        plat::wr_i32(sys_para, SP::OFF_RUN_MAP, id_of(r));
        return r;
    }
};

// The rate is compared inclusively: at a rate of 20 the rolls 0 to 20 succeed, which makes 21 of
// 100.
TEST_F(Drops, OutsideMissionsAnItemDropsForTwentyOneOfEveryHundredRolls) {
    EXPECT_EQ(drop_rate(-1), 20);
    int32_t dropped = 0;
    for (int32_t d = 0; d < 100; d++) {
        next_rolls({d, 50});
        const int32_t id = drop_choose(-1, 0, 0);
        EXPECT_EQ(id != 0, d <= 20) << d;
        dropped += id != 0;
    }
    EXPECT_EQ(dropped, 21);
}

TEST_F(Drops, RatesOfMapAndQuestBattles) {
    uint8_t* r = map_battle(3);
    EXPECT_EQ(drop_rate(-1), 75);
    plat::wr_u16(sys_para, SP::OFF_EXP_GOLD_PCT + 2, 1); // this turn's bonus, kept per mission flag
    // The bonus adds half of the rate, rounded down: 75 + 37 = 112.
    EXPECT_EQ(drop_rate(-1), 112);
    plat::wr_u16(sys_para, SP::OFF_EXP_GOLD_PCT + 2, 0);
    const int32_t rates[4] = {40, 50, 66, 75};
    for (int32_t s = 0; s < 4; s++) {
        tizu_rec_set_stars(r, s);
        EXPECT_EQ(drop_rate(-1), rates[s]);
    }
    // The map id no longer matches the record made above, so the rate falls back to 33, the same
    // as for run kind 2.
    plat::wr_i32(sys_para, SP::OFF_RUN_MAP, 999);
    EXPECT_EQ(drop_rate(-1), 33);
    plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 2);
    EXPECT_EQ(drop_rate(-1), 33);
}

TEST_F(Drops, TheSureDropMarkIsUsedOnce) {
    plat::wr_u16(sys_para, SP::OFF_SURE_DROP, 1);
    // Both 99 and 50 lie above the rate of 20, so without the mark neither call could drop
    // anything. The first call succeeds through the mark and clears it, and the second fails.
    next_rolls({99, 50, 99, 50});
    EXPECT_NE(drop_roll(-1), 0);
    EXPECT_EQ(plat::rd_u16(sys_para, SP::OFF_SURE_DROP), 0);
    EXPECT_EQ(drop_roll(-1), 0);
}

TEST_F(Drops, AMapBattleDropsFromTheMapsClassesSteeredByItsMiddle) {
    uint8_t* r = map_battle(0);
    // Class 0 is weapons, and its rank of 3 picks the band, hence kWeapon + 3 below.
    r[TIZU::class_rank(0)] = 3;
    r[TIZU::class_chance(0)] = 100;
    r[TIZU::OFF_MIDDLE] = 23; // swords: icon category 2
    next_rolls({0, 30});
    EXPECT_EQ(drop_choose_tizu(id_of(r)), kWeapon + 3);

    // The middle 3 steers to nothing, so the drop comes from the general roll of the shop lists.
    r[TIZU::OFF_MIDDLE] = 3;
    next_rolls({30});
    EXPECT_EQ(drop_choose_tizu(id_of(r)), 0);
    // The leading 0 passes the 0-star rate of 40. drop_choose_tizu alone gives 0 for this middle;
    // the fallback to the general roll belongs to drop_roll.
    next_rolls({0, 30, 50});
    const int32_t id = drop_roll(-1);
    EXPECT_NE(id, 0);
    EXPECT_LE(item_rank_band(id), 1); // shop level 1
}

TEST_F(Drops, CollectorFilters) {
    item_list_collect(0, 1, 1, -1, -1, 0);
    EXPECT_EQ(candidates(), (std::vector<int32_t>{kWeapon + 1, 1869})); // 2217 never
    item_list_collect(-1, 1, 1, -1, -1, 0);
    EXPECT_EQ(candidates(), (std::vector<int32_t>{kWeapon + 1, kArmour + 1, kAccessory + 1, kMaterial + 1, 1869}));
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    // The same call as before, but on difficulty 4 item 1869 is left out.
    item_list_collect(-1, 1, 1, -1, -1, 0);
    EXPECT_EQ(candidates(), (std::vector<int32_t>{kWeapon + 1, kArmour + 1, kAccessory + 1, kMaterial + 1}));
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 3);

    item_list_collect(-1, 0, 13, 23, -1, 0); // swords only
    for (int32_t id : candidates()) EXPECT_EQ(item_icon_category(id), 2) << id;
    EXPECT_EQ(item_cand.count, 14);
    item_list_collect(-1, 0, 16, 22, -1, 0); // daggers: the drop-only list holds one
    EXPECT_EQ(candidates(), (std::vector<int32_t>{kDropOnlyItem}));
    item_list_collect(-1, 0, 13, 3, -1, 0);
    EXPECT_EQ(item_cand.count, 0);
    item_list_collect(-1, 0, 13, 18, -1, 0); // the middle of a class collects that class
    EXPECT_EQ(item_cand.count, 13);
    // Each class has its own block of ids starting at a multiple of 100, so rounding down to the
    // hundred gives the class.
    for (int32_t id : candidates()) EXPECT_EQ(id / 100 * 100, kArmour) << id;
    // Both ends of the band range are included: 5 to 7 gives three items.
    item_list_collect(2, 5, 7, -1, -1, 0);
    EXPECT_EQ(candidates(), (std::vector<int32_t>{kAccessory + 5, kAccessory + 6, kAccessory + 7}));
    item_list_collect(4, 16, 16, -1, -1, 0); // not a prize pick: bands 0..15
    EXPECT_EQ(item_cand.count, 15);
    item_list_collect(4, 16, 16, -1, -1, 1);
    EXPECT_EQ(candidates(), (std::vector<int32_t>{kRare + 16}));
}

TEST_F(Drops, NamedListsThatYieldNoItemGiveNone) {
    MasterData empty(tizu_counts()); // the same tables, no named lists
    tizu_fill(empty);
    // The types are cleared after tizu_fill, which would otherwise write them again, and before
    // bind puts the tables in use.
    for (uint32_t i = 0; i < MasterData::kLists; i++) plat::wr_u32(empty.record(para::TBL_LIST, i), LIST::OFF_TYPE, 0);
    ASSERT_TRUE(empty.bind());
    for (int32_t kind = -1; kind <= 5; kind++) EXPECT_EQ(item_pick_by_rank(kind, 1, 1), 0) << kind;
    EXPECT_EQ(item_pick_by_value(10'000), 0);
    EXPECT_EQ(drop_choose(-1, 0, 100), 0);
    // A reward map is still created when no prize can be found; its four prize slots just hold 0.
    uint8_t* r = tizu_find(tizu_create_reward()); // made with empty prizes
    ASSERT_NE(r, nullptr);
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(plat::rd_u16(r, TIZU::prize_item(i)), 0);
}

TEST_F(Drops, PrizesWidenTheBandUntilTheyFindAnItem) {
    // No weapon of band 14 or 15 is on a shop list; the search widens to the bands below.
    for (int i = 0; i < 20; i++) {
        // The pick is random, so it is repeated to make a stray band or slot likely to show.
        const int32_t id = item_pick_by_rank(0, 14, 15);
        EXPECT_EQ(item_equip_slot(id), 0) << id;
        EXPECT_LE(item_rank_band(id), 13) << id;
    }
    // Band 4 has a material, so the search stops there without widening.
    EXPECT_EQ(item_pick_by_rank(3, 4, 4), kMaterial + 4);
}

TEST_F(Drops, ItemsByValue) {
    // Negative and zero values are valid input and land in the lowest band, like 499.
    for (int64_t v : {int64_t(-5), int64_t(0), int64_t(499)}) {
        const int32_t id = item_pick_by_value(v);
        EXPECT_NE(id, 0);
        EXPECT_EQ(item_rank_band(id), 1) << v;
    }
    // This value does not fit in 32 bits, and the band must still stay within 16.
    for (int i = 0; i < 10; i++) EXPECT_LE(item_rank_band(item_pick_by_value(10'000'000'000LL)), 16);
}

TEST_F(Drops, ShopLevel) {
    // The pairs sit on both sides of a step, such as 7 and 8 or 99 and 100. Level -1 is held at
    // shop level 1, and 1 << 40, whose low 32 bits are all zero, shows that the level is not cut
    // to 32 bits.
    const std::pair<int64_t, int32_t> cases[] = {{-1, 1},   {7, 1},    {8, 2},         {99, 12},
                                                 {100, 13}, {110, 14}, {1LL << 40, 14}};
    for (auto [level, shop] : cases) {
        set_level(level);
        EXPECT_EQ(shop_level(), shop) << level;
    }
}

TEST_F(Drops, StealsTakeOneItemPerTarget) {
    uint8_t* thief = unit_make(300, 8, "ぬすっと", 245);
    uint8_t* target = unit_make(3100, 700, "てき", 10);
    EXPECT_EQ(steal_chance(300, 3100), 20);
    const int32_t id = steal_roll(300, 3100);
    EXPECT_NE(id, 0);
    EXPECT_EQ(plat::rd_u32(target, CHR::OFF_ROBBED), 1u);
    EXPECT_EQ(plat::rd_i64(thief, CHR::OFF_STEALS), 1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_STEALS), 1);

    // The robbed mark set by the first steal brings the chance to 0, so a second try must leave
    // both the thief's own count and the overall one at 1.
    EXPECT_EQ(steal_chance(300, 3100), 0);
    EXPECT_EQ(steal_roll(300, 3100), 0);
    EXPECT_EQ(plat::rd_i64(thief, CHR::OFF_STEALS), 1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_STEALS), 1);
}

TEST_F(Drops, ExpeditionFindsRollAsAMapBattle) {
    uint8_t* r = blank_map(0, 3);
    r[TIZU::class_rank(3)] = 2;
    r[TIZU::class_chance(3)] = 100;
    r[TIZU::OFF_MIDDLE] = 20; // materials
    // Outside a mission the rate would be 20 and a roll of 70 would fail, so getting an item shows
    // that the map's own rate was used.
    next_rolls({70, 0});      // 70 is within the 3-star rate of 75
    EXPECT_EQ(tizu_expedition_item(id_of(r), 0), kMaterial + 2);
    // The roll counts as a map battle, yet the mission words must read 0 afterwards, or later
    // drops would be rolled as if that battle were still running.
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG), 0u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_RUN_KIND), 0u);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_RUN_MAP), 0);
    // The special find of a treasure map comes from the rare list.
    const int32_t rare = tizu_expedition_item(id_of(r), 1);
    EXPECT_GT(rare, kRare);
    // Band 16 of the rare list stays out of reach here, as it does for a collection that is not a
    // prize pick.
    EXPECT_LE(rare, kRare + 15);
}

} // namespace
