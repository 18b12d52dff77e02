// Generated quests: the client tables, the choice of what to make, the quests made and their rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "quest/item_lists.hpp"
#include "quest/quest_clients.hpp"
#include "quest/quest_random.hpp"
#include "quest_world.hpp"

namespace {

using namespace quest_test;

class RandomQuests : public QuestWorld {
protected:
    uint8_t* made(int32_t client, int32_t kind) { return quest(quest_offer_random(client, kind)); }
    int32_t field(const uint8_t* r, uint32_t off) { return plat::rd_i32(r, off); }
    void clear_all() {
        while (quest_count() > 0) quest_compact(quest_at(0));
    }
    void prices(int32_t item, int32_t sell, int32_t buy) {
        uint8_t* rec = const_cast<uint8_t*>(item_data_get(item));
        plat::wr_i32(rec, ITEMD::OFF_SELL_PRICE, sell);
        plat::wr_i32(rec, ITEMD::OFF_BUY_PRICE, buy);
    }
};

TEST_F(RandomQuests, ClientTables) {
    EXPECT_EQ(quest_area_index(268), 0);
    EXPECT_EQ(quest_area_index(292), 24);
    EXPECT_EQ(quest_area_index(293), -1);
    EXPECT_EQ(quest_area_fixed_def(268, 2), 164);
    EXPECT_EQ(quest_area_fixed_def2(268, 12), 165);
    EXPECT_EQ(quest_area_fixed_def(271, 18), 188);
    EXPECT_EQ(quest_area_fixed_def2(292, 16), 285);
    EXPECT_EQ(quest_area_fixed_def(269, 12), 0); // not offered
    EXPECT_EQ(quest_area_fixed_def(268, 9), 0);  // not a client's kind
    EXPECT_EQ(quest_area_fixed_def(300, 12), 0);
    EXPECT_EQ(quest_area_pick_slot(268), 0); // no variant
    EXPECT_EQ(quest_area_pick_slot(999), 0);
    std::set<int32_t> slots, places;
    for (int32_t n = 0; n < 200; n++) {
        slots.insert(quest_area_pick_slot(291));
        places.insert(quest_area_pick(282));
    }
    EXPECT_EQ(slots, (std::set<int32_t>{5, 9, 10, 20, 22}));
    EXPECT_EQ(places, (std::set<int32_t>{5, 6, 7}));
    EXPECT_EQ(quest_area_pick(273), 7); // no place list
    // Stages of a place that generated quests may use; none usable gives stage 1.
    for (int32_t s = 141; s <= 167; s++)
        plat::wr_u32(md.record(para::TBL_STAGE, static_cast<uint32_t>(s)), STAGEP::OFF_GENERATED_OK, s == 155);
    EXPECT_EQ(quest_area_pick_map(1), 155);
    plat::wr_u32(md.record(para::TBL_STAGE, 155), STAGEP::OFF_GENERATED_OK, 0);
    EXPECT_EQ(quest_area_pick_map(1), 1);
    EXPECT_EQ(quest_area_pick_map(11), 199);
    EXPECT_EQ(quest_area_pick_map(16), 1);
}

TEST_F(RandomQuests, AQuestMadeForAClient) {
    set_level(120);
    const uint8_t* r = made(271, 16);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(quest_rec_generated(r));
    EXPECT_EQ(field(r, QUEST::OFF_DEFINITION), 0);
    EXPECT_EQ(plat::rd_i64(r, QUEST::OFF_LEVEL), 120);
    EXPECT_EQ(field(r, QUEST::OFF_TURN_LIMIT), 10);
    EXPECT_GE(field(r, QUEST::OFF_TIME_LIMIT), 5);
    EXPECT_LE(field(r, QUEST::OFF_TIME_LIMIT), 8);
    EXPECT_EQ(field(r, QUEST::OFF_AREA), 271);
    EXPECT_EQ(field(r, QUEST::OFF_PLACE), 11); // a defence quest of client 271
    EXPECT_EQ(field(r, QUEST::OFF_STAGE), 199);
    EXPECT_NE(field(r, QUEST::OFF_REWARD), 0);
    EXPECT_LE(item_rank_band(field(r, QUEST::OFF_REWARD)), shop_level());
    EXPECT_EQ(field(made(268, 17), QUEST::OFF_PLACE), 15);
    EXPECT_EQ(field(made(272, 16), QUEST::OFF_PLACE), 10);
    const uint8_t* lost = made(273, 12); // no place list: place 7
    EXPECT_EQ(field(lost, QUEST::OFF_PLACE), 7);
    EXPECT_GE(field(lost, QUEST::OFF_STAGE), 1);
    EXPECT_LE(field(lost, QUEST::OFF_STAGE), 7);
}

TEST_F(RandomQuests, FundsAndTradesAskABetweenHalfTheSaleAndTwiceThePurchase) {
    set_level(1);
    // Every reward pick lands on one of the band-1 items, each priced sale 40, purchase 100.
    for (int32_t item : {kWeapon + 1, kArmour + 1, kAccessory + 1, kMaterial + 1, kRare + 1, 1869})
        prices(item, 40, 100);
    std::set<int64_t> asked, offered;
    for (int32_t n = 0; n < 300; n++) {
        clear_all();
        uint8_t* funds = made(269, 14);
        const int32_t reward = field(funds, QUEST::OFF_REWARD);
        ASSERT_EQ(item_sell_price(reward), 40) << reward;
        if (item_icon_category(reward) == 42) continue; // materials cost ten times as much
        asked.insert(plat::rd_i64(funds, QUEST::OFF_GOLD_DEMANDED));
        uint8_t* trade = made(269, 15);
        if (item_icon_category(field(trade, QUEST::OFF_WANTED)) != 42)
            offered.insert(plat::rd_i64(trade, QUEST::OFF_GOLD_PAID));
    }
    EXPECT_EQ(asked, (std::set<int64_t>{50, 100, 150, 200}));
    EXPECT_GT(offered.size(), 5u);
    for (int64_t v : offered) {
        EXPECT_EQ(v % 10, 0);
        EXPECT_GE(v, 20);
        EXPECT_LE(v, 200);
    }

    // A wide span draws in hundreds; no span asks the least.
    prices(kWeapon + 1, 40, 2'000'000);
    for (int32_t n = 0; n < 50; n++) {
        clear_all();
        const uint8_t* r = made(269, 14);
        const int32_t reward = field(r, QUEST::OFF_REWARD);
        if (reward != kWeapon + 1) continue;
        const int64_t gold = plat::rd_i64(r, QUEST::OFF_GOLD_DEMANDED);
        EXPECT_EQ(gold % 50, 0);
        EXPECT_LE(gold, 20 + 65535 * 100 + 49);
    }
    prices(kWeapon + 1, 5000, 1);
    for (int32_t n = 0; n < 50; n++) {
        clear_all();
        const uint8_t* r = made(269, 14);
        if (field(r, QUEST::OFF_REWARD) == kWeapon + 1) {
            EXPECT_EQ(plat::rd_i64(r, QUEST::OFF_GOLD_DEMANDED), 2500);
        }
    }
}

TEST_F(RandomQuests, AProcurementNeverRewardsTheWantedItem) {
    set_level(60);
    // The reward comes from the class after the wanted item's own in the order weapon, armour, material,
    // accessory, rare (items that are no equipment count as materials).
    auto cls = [](int32_t item) {
        const int32_t slot = item_equip_slot(item);
        if (slot == 0) return 0;
        if (slot >= 1 && slot <= 3) return 1;
        if (slot == 4) return 2;
        return item_is_type8(item) ? 3 : 4;
    };
    auto next = [](int32_t wanted_slot) {
        if (wanted_slot == 0) return 1;
        if (wanted_slot >= 1 && wanted_slot <= 3) return 3;
        if (wanted_slot == 4) return 4;
        return 2;
    };
    for (int32_t n = 0; n < 200; n++) {
        clear_all();
        const uint8_t* r = made(269, 13);
        const int32_t wanted = field(r, QUEST::OFF_WANTED), reward = field(r, QUEST::OFF_REWARD);
        ASSERT_NE(wanted, 0);
        EXPECT_NE(reward, wanted);
        EXPECT_EQ(cls(reward), next(item_equip_slot(wanted))) << wanted << " " << reward;
        const int32_t band = item_rank_band(wanted);
        EXPECT_GE(item_rank_band(reward), std::max(band - 1, 1));
        EXPECT_LE(item_rank_band(reward), std::min(band + 1, 14));
    }
    EXPECT_EQ(quest_trial_reward_pick() != 0, true);
    set_hard(true);
    EXPECT_NE(quest_trial_reward_pick(), 0);
}

TEST_F(RandomQuests, WhatIsMadeAfterABattle) {
    set_level(4);
    EXPECT_EQ(quest_random_generate(), 0);
    // Below level 100 only errands, at most five on offer.
    set_level(99);
    for (int32_t n = 0; n < 20; n++) quest_random_generate();
    EXPECT_EQ(quest_offered_count(), 5);
    for (int32_t i = 0; i < quest_count(); i++) {
        const int32_t kind = quest_rec_kind(quest_at(i));
        EXPECT_TRUE(kind >= 13 && kind <= 15) << kind;
        EXPECT_NE(quest_area_fixed_def(field(quest_at(i), QUEST::OFF_AREA), kind), 0); // the client offers it
    }
    // Errands go first to clients with none on offer.
    std::set<int32_t> clients;
    for (int32_t i = 0; i < quest_count(); i++) clients.insert(field(quest_at(i), QUEST::OFF_AREA));
    EXPECT_EQ(clients.size(), 5u);

    // From level 100 battles too, at most ten quests and six battles of kinds 12, 16 and 17.
    set_level(100);
    for (int32_t n = 0; n < 50; n++) quest_random_generate();
    EXPECT_EQ(quest_offered_count(), 10);
    int32_t battles = 0;
    for (int32_t i = 0; i < quest_count(); i++) {
        const int32_t kind = quest_rec_kind(quest_at(i));
        battles += kind == 12 || kind == 16 || kind == 17;
    }
    EXPECT_GT(battles, 0);
    EXPECT_LE(battles, 6);
    EXPECT_EQ(quest_random_generate(), 0);
}

} // namespace
