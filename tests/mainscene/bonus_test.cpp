// Bonus events: the progress of each statistic against its target, picking, granting and marking, the rules that
// skip a reward that cannot be taken now, the load repair, and the bonus table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/save_tizu.hpp"
#include "data/units/roster.hpp"
#include "main_world.hpp"
#include "mainscene/bonus.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/item_book.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"

namespace {

using namespace main_test;

constexpr uint32_t kGold = 2332768;      // lifetime gold earned
constexpr uint32_t kEarned = 2294444;    // earned flags by id
constexpr uint32_t kHanded = 2294188;    // reward-handed marks by id
constexpr uint32_t kRepairMark = 835464; // the one-time repair mark
constexpr uint32_t kStacks = 80268;      // the bag's stack counts by item id
constexpr uint16_t kRewardBase = 1700;   // bonus n rewards item 1700 + n

class Bonuses : public MainWorld {
protected:
    void SetUp() override {
        MainWorld::SetUp();
        items_standard(md);
        std::vector<uint16_t> rewards(kBonusCount + 1);
        for (int32_t n = 0; n <= kBonusCount; n++) {
            rewards[n] = static_cast<uint16_t>(kRewardBase + n);
            md.item(kRewardBase + n, ("ほうび" + std::to_string(n)).c_str(), 6, 40);
        }
        uint8_t* list = md.list(0, kBonusRewardList, {});
        plat::wr_u16(list, LIST::OFF_COUNT, static_cast<uint16_t>(rewards.size()));
        for (size_t i = 0; i < rewards.size(); i++) plat::wr_u16(list, LIST::OFF_IDS + 2 * i, rewards[i]);
        md.kind(75, "なかまＡ");
        save_tizu_unpack();
        roster_build();
    }
    uint8_t earned(int32_t id) { return sys_para[kEarned + id]; }
    uint8_t handed(int32_t id) { return sys_para[kHanded + id]; }
    void bag_full_of(int32_t item) { plat::wr_u32(sys_para, kStacks + 4 * item, 999); }
    uint8_t* list() { return const_cast<uint8_t*>(list_data_find(kBonusRewardList)); }
};

TEST_F(Bonuses, TenThousandGoldEarnedGrantsBonusOneOnceOnly) {
    u64(kGold, 9999);
    EXPECT_EQ(bonus_find_next(), 0);
    u64(kGold, 10000);
    ASSERT_EQ(bonus_find_next(), 1);
    EXPECT_EQ(bonus_pending, 1);
    EXPECT_EQ(handed(1), 1);
    EXPECT_EQ(earned(1), 0); // not before the caller is done with the pop-up

    EXPECT_EQ(bonus_grant_show(), 0); // an item, no join event
    EXPECT_EQ(bag_count_of(kRewardBase + 1), 1);
    EXPECT_STREQ(info_popup.title, "合計１万Ｇ");
    ASSERT_EQ(info_popup.count, 1);
    EXPECT_EQ(std::string(info_popup.lines[0]),
              std::string(bag_item_name(bag_handle_of_item(kRewardBase + 1))) + "を　手に入れた！");
    bonus_mark_done();
    EXPECT_EQ(earned(1), 1);
    EXPECT_EQ(bonus_pending, 0);
    EXPECT_EQ(bonus_any_done(), 1);

    // Never again, however much more is earned.
    u64(kGold, 999999);
    EXPECT_EQ(bonus_find_next(), 0);
    u64(kGold, 1000000);
    ASSERT_EQ(bonus_find_next(), 1);
    EXPECT_EQ(bonus_pending, 2); // the next, which brings a companion
}

TEST_F(Bonuses, SixBonusesBringACompanionAndTheCallerPlaysTheJoinEvent) {
    const int32_t companions[][2] = {{2, 75}, {3, 242}, {11, 39}, {16, 153}, {33, 40}, {34, 101}};
    for (const auto& c : companions) {
        bonus_check(c[0]);
        EXPECT_EQ(bonus_eval.companion, c[1]) << c[0];
    }
    bonus_check(1);
    EXPECT_EQ(bonus_eval.companion, 0);
    // A companion is taken even when the bag could not hold the list's item.
    u64(kGold, 1000000);
    sys_para[kEarned + 1] = 1;
    bag_full_of(kRewardBase + 2);
    ASSERT_EQ(bonus_find_next(), 1);
    EXPECT_EQ(bonus_pending, 2);
    EXPECT_EQ(bonus_grant_show(), 1);
    EXPECT_EQ(choice_window, nullptr); // the pop-up is closed at once
}

// One statistic of each source at its target, and one short of it.
TEST_F(Bonuses, EachStatisticAgainstItsTarget) {
    struct Case {
        int32_t id;
        uint32_t offset;
        int width; // 8 or 4 bytes
        int64_t target;
    };
    const Case cases[] = {
        {1, 2332768, 8, 10000},  {5, 799608, 4, 100},    {6, 2332736, 8, 100},    {15, 2333032, 8, 10000},
        {16, 2333192, 8, 100},   {26, 2332848, 8, 1000}, {27, 2333176, 8, 1},     {31, 2333184, 8, 1},
        {36, 2332776, 8, 1000},  {38, 2332792, 8, 10},   {43, 2333200, 8, 10000}, {44, 2333208, 8, 1},
        {49, 2333216, 8, 10000}, {62, 2289872, 4, 1},    {66, 2289872, 4, 50},    {76, 2333224, 8, 100},
        {77, 2333056, 8, 1000},  {83, 2333104, 8, 1000}, {84, 2332840, 8, 10},    {89, 2332808, 8, 100},
        {90, 2333304, 8, 1},     {92, 2333320, 8, 1},    {96, 2332816, 8, 100},   {97, 2333336, 8, 1},
        {99, 2333352, 8, 1},     {100, 2333280, 8, 1},   {101, 2333288, 8, 1},    {102, 791224, 8, 101},
        {103, 791224, 8, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        world_clear();
        auto set = [&](int64_t v) {
            if (c.width == 8)
                plat::wr_i64(sys_para, c.offset, v);
            else
                plat::wr_u32(sys_para, c.offset, static_cast<uint32_t>(v));
        };
        set(c.target - 1);
        EXPECT_EQ(bonus_check(c.id), 0);
        set(c.target);
        EXPECT_EQ(bonus_check(c.id), 1);
        EXPECT_EQ(bonus_eval.progress, c.target);
        EXPECT_EQ(bonus_eval.target, c.target);
        EXPECT_EQ(bonus_eval.reward, kRewardBase + c.id);
    }
}

TEST_F(Bonuses, TheBestOfTheKeptUnitsAndTheFixedTargets) {
    uint8_t* a = unit_make(1, 8, "Ａ", 245);
    uint8_t* b = unit_make(2, 8, "Ｂ", 300);
    plat::wr_i64(a, CHR::OFF_LEVEL, 99);
    plat::wr_i64(b, CHR::OFF_LEVEL, 100);
    plat::wr_i64(a, 2936, 1000);
    EXPECT_EQ(bonus_check(67), 1);
    EXPECT_EQ(bonus_eval.target, 100);
    EXPECT_EQ(bonus_check(68), 0);
    EXPECT_EQ(bonus_eval.target, 1000);
    EXPECT_EQ(bonus_check(71), 1);
    EXPECT_EQ(bonus_check(72), 0);
    // A unit no longer kept counts for nothing.
    plat::wr_u32(b, CHR::OFF_IN_USE, 0);
    EXPECT_EQ(bonus_check(67), 0);
    // 69 and 74 hold 15, whatever the stored table says (74's reads 100).
    EXPECT_EQ(bonus_target_tbl[74], 100);
    bonus_check(69);
    EXPECT_EQ(bonus_eval.target, 15);
    bonus_check(74);
    EXPECT_EQ(bonus_eval.target, 15);
    // The stored table ends where the ids do.
    EXPECT_EQ(bonus_target_tbl[103], 1001);
    EXPECT_STREQ(bonus_label_tbl[103], "１００１Ｆ到達");
}

TEST_F(Bonuses, PercentagesOfEmptyCataloguesAreZero) {
    // No monster family and no collectable item: nothing reached, no division by zero.
    std::memset(&roster_tbl, 0, sizeof roster_tbl);
    item_collect_flags();
    EXPECT_EQ(bonus_check(50), 0);
    EXPECT_EQ(bonus_eval.progress, 0);
    EXPECT_EQ(bonus_check(54), 0);
    EXPECT_EQ(bonus_eval.progress, 0);
    // Three of the four recipes of the first book made: 75 percent.
    md.list(1, "錬金レシピ１", {1701, 1702, 1703, 1704});
    for (int32_t item : {1701, 1702, 1703}) sys_para[SP::OFF_ITEM_ALCHEMY + item] = 1;
    EXPECT_EQ(renkin_made_percent(), 75);
    EXPECT_EQ(bonus_check(60), 1);
}

TEST_F(Bonuses, ARewardThatCannotBeTakenNowWaits) {
    u64(kGold, 1000000);
    u64(2332736, 100); // 100 turns: bonus 6
    sys_para[kEarned + 2] = 1;
    bag_full_of(kRewardBase + 1);
    ASSERT_EQ(bonus_find_next(), 1);
    EXPECT_EQ(bonus_pending, 6); // 1 does not fit the bag: the next reached one instead
    EXPECT_EQ(handed(1), 0);
    plat::wr_u32(sys_para, kStacks + 4 * (kRewardBase + 1), 0);
    ASSERT_EQ(bonus_find_next(), 1);
    EXPECT_EQ(bonus_pending, 1); // offered again once there is room

    // A demon-king map waits while that map bag is full.
    plat::wr_u16(list(), LIST::OFF_IDS + 2 * 1, 2354);
    md.item(2354, "まおうのちず", 6, 40);
    for (int32_t i = 0; i < tizu_max_count(); i++) tizu_alloc()[TIZU::OFF_FLAGS] = TIZU::F_MAOU;
    ASSERT_EQ(tizu_count_maou(), tizu_max_count());
    ASSERT_EQ(bonus_find_next(), 1);
    EXPECT_EQ(bonus_pending, 6);
}

TEST_F(Bonuses, TheRepairRunsOncePerWorld) {
    sys_para[kHanded + 87] = 1; // handed but never earned: nothing to remake
    const int32_t maps = tizu_count();
    bonus_repair();
    EXPECT_EQ(tizu_count(), maps);
    EXPECT_EQ(plat::rd_u32(sys_para, kRepairMark), 1u);
    sys_para[kEarned + 87] = 1;
    bonus_repair(); // the mark is set: done once already
    EXPECT_EQ(tizu_count(), maps);
}

TEST_F(Bonuses, TheTableColoursEachBonusAndDescribesTheHoveredOne) {
    u64(kGold, 12345);
    sys_para[kEarned + 3] = 1;
    etc_evt_open();
    ASSERT_NE(etc_list_window, nullptr);
    EXPECT_EQ(etc_list_window->hit->count, kBonusCount);
    const std::vector<Entry> cells = entries(etc_list_window);
    const Entry* one = entry_at(cells, 24, 38);    // bonus 1: reached, not earned
    const Entry* two = entry_at(cells, 336, 38);   // bonus 2: not reached
    const Entry* four = entry_at(cells, 24, 58);   // bonus 5, row 2: not reached
    const Entry* three = entry_at(cells, 648, 38); // bonus 3: earned
    ASSERT_TRUE(one && two && three && four);
    EXPECT_EQ(one->text, "合計１万Ｇ");
    EXPECT_EQ(std::vector<int>({one->r, one->g, one->b}), std::vector<int>({255, 255, 128}));
    EXPECT_EQ(std::vector<int>({two->r, two->g, two->b}), std::vector<int>({128, 128, 128}));
    EXPECT_EQ(std::vector<int>({three->r, three->g, three->b}), std::vector<int>({255, 255, 255}));
    EXPECT_EQ(one->fit, 296);

    hover(etc_list_window, 0);
    etc_evt_update();
    std::vector<Entry> info = entries(etc_info_window);
    ASSERT_GE(info.size(), 3u);
    EXPECT_EQ(info[0].text, "合計１万Ｇ");
    EXPECT_EQ(info[1].text, "　進行度　１２３４５／１００００"); // above the target until it is granted
    EXPECT_EQ(info[2].text, "　　報酬　" + std::string(item_name(kRewardBase + 1)));
    hover(etc_list_window, 2);
    etc_evt_update();
    info = entries(etc_info_window);
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[3].text, "★取得済★");
    EXPECT_EQ(info[3].y, 60);
    press(KEY_CANCEL);
    etc_evt_update();
    release();
    EXPECT_EQ(etc_evt_done(), 1);
}

} // namespace
