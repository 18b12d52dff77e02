// The shop's rules over the world record: the level and the lineup it builds, prices, the buy filter, the sell
// collection and its locks, and the mark bars' choices.
#include <vector>

#include "castle/item_marks.hpp"
#include "castle/shop_sell.hpp"
#include "castle/shop_stock.hpp"
#include "castle_world.hpp"
#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_layout.hpp"

namespace castle_test {
namespace {

// Reads the shop's results back as plain item ids, so the tests can compare whole lists, their
// order and their repeats included.
class ShopRules : public CastleWorld {
protected:
    // Walks the lineup entry by entry, each handle being kHandleShop with the entry's index. It
    // shows what shop_lineup_build last left, so a test that changes the level must build again
    // first.
    static std::vector<int32_t> lineup() {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < shop_lineup_count; i++) ids.push_back(shop_entry_item(kHandleShop | i));
        return ids;
    }
    // The collection fills a buffer with bag handles, and each is resolved to its item id. Two
    // copies of one item therefore stay two entries, though the ids no longer tell which copy is
    // which.
    static std::vector<int32_t> collected(int32_t category, int32_t mark) {
        static uint32_t out[kShopSellMax];
        const int32_t n = shop_sell_list_collect(category, mark, out);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < n; i++) ids.push_back(inst_item_id(bag_handle_resolve(out[i])));
        return ids;
    }
};

TEST_F(ShopRules, TheLineupGrowsWithTheUpgradesFound) {
    md.list(0, "店１", {10, 1889});
    md.list(1, "店２", {1500, 10});
    md.list(2, "ドロップオンリー", {11});
    md.list(3, "素材ドロップ", {12});
    md.list(4, "店１３", {13});
    md.list(5, "レアドロップ", {14}); // past the last level: never listed
    ASSERT_TRUE(md.bind());
    shop_level_calc();
    EXPECT_EQ(shop_level_cur, 1);
    shop_lineup_build();
    EXPECT_EQ(lineup(), (std::vector<int32_t>{1500, 10, 10, 1889})) << "an item of two lists is listed twice";
    // Sixteen ids, 2338 to 2353, are marked as obtained, which lifts the level from 1 to 1 + 16 =
    // 17.
    for (int32_t id = 2338; id <= 2353; id++) sys_para[SP::OFF_ITEM_OBTAINED + id] = 1;
    shop_level_calc();
    EXPECT_EQ(shop_level_cur, 17);
    shop_lineup_build();
    EXPECT_EQ(lineup(), (std::vector<int32_t>{11, 12, 13, 1500, 10, 10, 1889}));
}

TEST_F(ShopRules, PricesAndTheBuyFilter) {
    // Item 1500 gets only a sale value: 7 x 20 = 140 to buy. Item 1889 gets only a buying price,
    // 8, and sells for half of it, 4.
    plat::wr_u32(md.item(1500, "てっこう", 8, 42), ITEMD::OFF_SELL_PRICE, 7);
    plat::wr_u32(md.item(1889, "やくそう", 6, 40), ITEMD::OFF_BUY_PRICE, 8);
    md.list(0, "店１", {10, 11, 1889, 1500, 2221});
    ASSERT_TRUE(md.bind());
    EXPECT_EQ(item_buy_price(1500), 140) << "a material without a price costs twenty times its sale value";
    EXPECT_EQ(item_sell_price(1889), 4);
    EXPECT_EQ(item_sell_price(2221), 0);
    shop_lineup_build();
    SHOP_PAIR pairs[kShopLineupMax];
    // Mark 54 sets no limit and category 12 takes the whole lineup. Category 6 also lets 1500
    // through, though it was made with 8; mark 42 then leaves it alone.
    struct Case {
        int32_t category, mark;
        std::vector<int32_t> ids;
    } cases[] = {{12, 54, {10, 11, 1889, 1500, 2221}}, {6, 54, {1889, 1500, 2221}}, {6, 42, {1500}}, {2, 54, {11}}};
    for (const Case& c : cases) {
        const int32_t n = shop_buy_filter(c.category, c.mark, pairs);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < n; i++) ids.push_back(shop_entry_item(pairs[i].handle));
        EXPECT_EQ(ids, c.ids) << c.category << " " << c.mark;
    }
    // Sorted by price, dearest first; by the lineup's own order.
    const int32_t n = shop_buy_filter(12, 54, pairs);
    shop_buy_sort(pairs, n, 16);
    EXPECT_EQ(shop_entry_item(pairs[0].handle), 1500);
    // The sort reorders the pairs in place, so they are filtered afresh; n still holds because
    // category and mark are the same.
    shop_buy_filter(12, 54, pairs);
    shop_buy_sort(pairs, n, 1);
    EXPECT_EQ(shop_entry_item(pairs[0].handle), 10);
    EXPECT_EQ(shop_entry_item(pairs[n - 1].handle), 2221);
    // The product is past the 32-bit range, so the total has to be computed in 64 bits.
    EXPECT_EQ(shop_total(999, 5'000'000), 4'995'000'000LL);
}

TEST_F(ShopRules, TheSellListLeavesOutWornKeyLockedAndUnsellableItems) {
    md.item(1900, "ひみつ", 6, 41);
    ASSERT_TRUE(md.bind());
    const uint32_t sword = bag_add(10), worn = bag_add(10), locked = bag_add(11);
    // Wearing belongs to the single copy: the other item 10 stays for sale, which is why 10
    // appears once below.
    plat::wr_u16(bag_handle_resolve(worn), IINST::OFF_WEARER, 5);
    bag_add(1889);
    bag_add(2221);
    bag_add(1900);
    shop_sell_lock_clear();
    shop_sell_lock_add(locked);
    EXPECT_EQ(collected(12, 54), (std::vector<int32_t>{10, 1889}));
    EXPECT_EQ(collected(6, 54), std::vector<int32_t>{1889});
    EXPECT_EQ(collected(12, 1), std::vector<int32_t>{10});
    EXPECT_TRUE(shop_sell_is_locked(locked));
    EXPECT_FALSE(shop_sell_is_locked(sword));
}

TEST_F(ShopRules, TheThirtyThirdSellLockIsIgnored) {
    shop_sell_lock_clear();
    // The locks are kept by handle alone; none of these handles was put in the bag. The first 32
    // fill the table, and the last is dropped without pushing out an earlier one.
    for (uint32_t h = 1; h <= 33; h++) shop_sell_lock_add(kHandleInstBase | h);
    EXPECT_TRUE(shop_sell_is_locked(kHandleInstBase | 32));
    EXPECT_FALSE(shop_sell_is_locked(kHandleInstBase | 33));
    shop_sell_lock_clear();
    EXPECT_FALSE(shop_sell_is_locked(kHandleInstBase | 1));
}

// Mark 54 leads each list compared here. Alchemy adds mark 41 to category 7 but nothing to
// category 9.
TEST(ItemMarks, EachCategoryOffersItsMarksAfterAny) {
    struct Case {
        int32_t category;
        bool alchemy;
        std::vector<int32_t> marks;
    } cases[] = {
        {5, false, {54, 39}}, {3, false, {54, 29, 30}}, {7, false, {54}}, {7, true, {54, 41}}, {9, true, {54}},
    };
    int32_t out[kItemMarksMax];
    for (const Case& c : cases) {
        const int32_t n = item_mark_list(c.category, c.alchemy, out);
        EXPECT_EQ(std::vector<int32_t>(out, out + n), c.marks) << c.category;
    }
    EXPECT_EQ(item_mark_list(12, false, out), 28);
    // With alchemy the full list grows from 28 marks to 29, the extra one, 41, standing last at
    // index 28.
    EXPECT_EQ(item_mark_list(12, true, out), 29);
    EXPECT_EQ(out[28], 41);
}

} // namespace
} // namespace castle_test
