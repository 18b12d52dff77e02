// Item display lists (rows grouped from the bag's handles, sorted by a screen's mode) and the best shop equipment
// for a unit kind.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/bag.hpp"
#include "data/item_inst_layout.hpp"
#include "data/item_lists.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"

namespace {

using Rows = std::vector<std::pair<uint32_t, int32_t>>; // handle, count

class ItemLists : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        items_standard(md);
        for (auto [id, price] : {std::pair{10, 50}, {12, 30}, {1500, 20}, {1889, 5}})
            plat::wr_i32(md.record(para::TBL_ITEM, id), ITEMD::OFF_SELL_PRICE, price);
        // Three plain copies of weapon 10, a forged one, a worn item 11, item 12, five herbs, two materials and the
        // take-off entry, in the order a screen might hand them over.
        w1 = bag_add(10);
        forged = bag_add(10);
        w2 = bag_add(10);
        worn = bag_add(11);
        w3 = bag_add(10);
        i12 = bag_add(12);
        for (int i = 0; i < 5; i++) bag_add(1889);
        for (int i = 0; i < 2; i++) bag_add(1500);
        bag_handle_resolve(forged)[IINST::OFF_FORGE_COUNT] = 1;
        plat::wr_u16(bag_handle_resolve(worn), IINST::OFF_WEARER, 256);
        herbs = bag_handle_stack(1889);
        materials = bag_handle_stack(1500);
        take_off = bag_handle_make(9, 2399);
        const uint32_t handles[] = {w1, herbs, forged, w2, worn, w3, take_off, materials, i12};
        vitem_list_build(handles, 9);
    }
    Rows rows() const {
        Rows out;
        for (int32_t r = 0; r < vitem_list.row_count; r++)
            out.emplace_back(vitem_list.handles[vitem_list.rows[r].index], vitem_list.rows[r].count);
        return out;
    }
    Rows sorted(int32_t mode) const {
        vitem_list_sort(mode);
        Rows out;
        for (int32_t r = 0; r < vitem_list.sorted_count; r++)
            out.emplace_back(vitem_list.sorted[r].handle, vitem_list.sorted[r].count);
        return out;
    }

    MasterData md;
    uint32_t w1 = 0, forged = 0, w2 = 0, worn = 0, w3 = 0, i12 = 0, herbs = 0, materials = 0, take_off = 0;
};

TEST_F(ItemLists, StacksFirstThenForgedInstancesEachARowThenOneRowPerItem) {
    EXPECT_EQ(rows(), (Rows{{herbs, 5}, {take_off, 0}, {materials, 2}, {forged, 1}, {w3, 3}, {worn, 1}, {i12, 1}}));
}

// The take-off entry comes first, worn items are left out; ascending modes read the chain from its end.
TEST_F(ItemLists, SortModes) {
    const std::pair<uint32_t, int32_t> first{take_off, 1};
    const struct {
        int32_t mode;
        Rows want;
    } cases[] = {
        {9, {first, {herbs, 5}, {materials, 2}, {forged, 1}, {w3, 3}, {i12, 1}}},  // keeps the row order
        {7, {first, {herbs, 5}, {materials, 2}, {forged, 1}, {w3, 3}, {i12, 1}}},  // by row, ascending
        {17, {first, {forged, 1}, {w3, 3}, {i12, 1}, {materials, 2}, {herbs, 5}}}, // sale value, highest first
        {4, {first, {w3, 3}, {forged, 1}, {i12, 1}, {herbs, 5}, {materials, 2}}},  // weapon category x 20,000 + id
        {10, {first, {w3, 3}, {forged, 1}, {i12, 1}, {materials, 2}, {herbs, 5}}}, // slot 0's list value
    };
    plat::wr_u16(md.record(para::TBL_ITEM, 10), ITEMD::OFF_LIST_VALUE_SLOT, 30);
    plat::wr_u16(md.record(para::TBL_ITEM, 12), ITEMD::OFF_LIST_VALUE_SLOT, 5); // another slot's item: last
    for (const auto& c : cases) EXPECT_EQ(sorted(c.mode), c.want) << "mode " << c.mode;
}

TEST_F(ItemLists, AnInputLongerThanTheListIsCut) {
    std::vector<uint32_t> many(kItemViewMax + 5, w1);
    vitem_list_build(many.data(), static_cast<int32_t>(many.size()));
    EXPECT_EQ(vitem_list.handle_count, kItemViewMax);
    EXPECT_EQ(rows(), (Rows{{w1, static_cast<int32_t>(kItemViewMax)}}));
    vitem_list_build(nullptr, 0);
    EXPECT_EQ(vitem_list.row_count, 0);
}

// The shop level follows the unit's level; the strongest item the kind may wear wins, the first of equals. The
// clothes' group runs from category 20 to 24, the last as much a part of it as the first.
TEST_F(ItemLists, ShopBestEquipByLevelAndGroup) {
    md.kind_of(8, "ヒーロー").cls(10).weapon_groups({1, 20, 24});
    // The category is one byte: the bytes after it are no part of it.
    md.kind(8)[KIND::OFF_SHOP_WEAPON_CATEGORY] = 1;
    md.kind(8)[KIND::OFF_SHOP_WEAPON_CATEGORY + 1] = 0x5A;
    const struct {
        int32_t id, band, bonus_stat, bonus;
        uint8_t type, category;
    } items[] = {
        {15, 1, 2, 12, 1, 1}, {16, 2, 2, 20, 1, 1}, {17, 12, 2, 30, 1, 1},
        {18, 1, 2, 12, 1, 1}, {19, 1, 2, 90, 1, 1}, // for women only: the kind may not wear it
        {21, 1, 3, 6, 2, 20}, {22, 1, 3, 9, 2, 24},
    };
    for (const auto& i : items) {
        md.item_of(i.id, "ぶき", i.type, i.category).bonus(i.bonus_stat, static_cast<int16_t>(i.bonus));
        md.record(para::TBL_ITEM, i.id)[ITEMD::OFF_RANK_BAND] = static_cast<uint8_t>(i.band);
    }
    md.item_of(19, "ぶき", 1, 1).bonus(2, 90).sex_rule(2);
    md.list(0, "店１", {15, 18, 19, 21, 22});
    md.list(1, "店２", {16});
    md.list(11, "店１２", {17});
    const struct {
        int32_t group;
        int64_t level;
        int32_t best;
    } cases[] = {
        {0, 3, 15}, {0, 4, 16}, {0, 87, 16}, {0, 88, 17}, {0, 5000, 17}, {1, 1, 22}, {2, 50, 0}, {5, 50, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(shop_best_equip(8, c.group, c.level), c.best) << c.group << " " << c.level;
    EXPECT_EQ(shop_best_equip(3000, 0, 50), 0); // no such kind
}

} // namespace
