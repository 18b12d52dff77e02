// The shop played through its windows: buying and selling with the demo lists, the buy-back mark met again by a
// reward and its rows under the pointer, a purchase's limits and its whole total, the filter bars' memory, the ways
// out of a page, and its end listed once for the scene's exit.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "castle/drop_item.hpp"
#include "picture_words.hpp"
#include "quest/quest_rewards.hpp"
#include "shell/common/memory.hpp"
#include "shop_world.hpp"

namespace shop_test {
namespace {

using ::testing::IsEmpty;

TEST_F(ShopWorld, BuyingThreeSeedsFromTheDemoListsPaysForThree) {
    demo_data();
    gold(1000);
    shop_init(51, kShopRowBuy);
    ASSERT_EQ(shop.state, kShopBuy);
    // At the first shop level the lineup holds the second list, then the first.
    std::vector<int32_t> lineup;
    for (const char* name : {"店２", "店１"}) {
        const uint8_t* list = list_data_find(name);
        for (int32_t i = 0; i < list_data_count(list); i++) lineup.push_back(list_data_id(list, i));
    }
    ASSERT_GT(lineup.size(), 22u); // more than a page
    ASSERT_EQ(listed_items(), lineup);
    ASSERT_NE(std::find(lineup.begin(), lineup.end(), kSeed), lineup.end());
    EXPECT_EQ(item_buy_price(kSeed), 100);

    pick(sakaba_list_win, row_of(kSeed));
    ASSERT_EQ(shop.state, kShopBuyAsk);
    pick(shop.confirm, row_valued(shop.confirm, 2)); // change the count
    ASSERT_EQ(shop.state, kShopBuyCount);
    pick(shop.num, row_valued(shop.num, 3));
    ASSERT_EQ(shop.state, kShopBuyAsk);
    pick(shop.confirm, row_valued(shop.confirm, 1)); // buy
    EXPECT_EQ(shop.state, kShopBuy);
    EXPECT_EQ(gold(), 700);
    EXPECT_EQ(bag_stack_count(kSeed), 3u);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_SHOP_TOTAL), 300);
    EXPECT_EQ(shop.confirm, nullptr);
    EXPECT_FALSE(hit_suspended);
}

// The demo's lists 店１-店１３ each hold the goods new at their level, so that no lineup the shop strings together
// from them offers a good twice. (From level 13 the drop lists come in front, and a drop may be sold as well.)
TEST_F(ShopWorld, NoLineupOfTheDemoListsOffersAGoodTwice) {
    demo_data();
    constexpr int32_t kLastLevelOfShopListsAlone = 12;
    for (int32_t level = 1; level <= kLastLevelOfShopListsAlone; level++) {
        shop_level_cur = level;
        shop_lineup_build();
        ASSERT_GT(shop_lineup_count, 0) << level;
        std::set<int32_t> seen;
        for (int32_t i = 0; i < shop_lineup_count; i++) {
            const int32_t id = inst_item_id(shop_lineup + static_cast<uint32_t>(i) * IINST::SIZE);
            EXPECT_TRUE(seen.insert(id).second) << "level " << level << " offers item " << id << " twice";
        }
    }
}

TEST_F(ShopWorld, SellingThreeOfFiveSwordsSellsTheLastThreeGathered) {
    demo_data();
    gold(0);
    uint32_t h[5];
    for (uint32_t& x : h) x = bag_add(kSword);
    const uint32_t forged = bag_add(kSword);
    bag_handle_resolve(forged)[IINST::OFF_FORGE_COUNT] = 1;
    shop_init(52, kShopRowSell);
    ASSERT_EQ(shop.state, kShopSell);
    int32_t group = -1;
    for (int32_t i = 0; i < sakaba_list_win->hit->count; i++)
        if (shop_row_count(sakaba_list_win->hit->items[i].value3) == 5) group = i;
    ASSERT_GE(group, 0) << "the five unforged swords make one row, the forged one its own";

    pick(sakaba_list_win, group);
    ASSERT_EQ(shop.state, kShopSellAsk);
    pick(yesno_window, row_valued(yesno_window, 2)); // change the count
    ASSERT_EQ(shop.state, kShopSellCount);
    EXPECT_EQ(values(shop.num).size(), 17u);
    pick(shop.num, row_valued(shop.num, 3));
    ASSERT_EQ(shop.state, kShopSellAsk);
    pick(yesno_window, row_valued(yesno_window, 1)); // yes
    EXPECT_EQ(shop.state, kShopSell);
    EXPECT_EQ(gold(), 3 * item_sell_price(kSword));
    for (int32_t i = 0; i < 5; i++) EXPECT_EQ(bag_handle_resolve(h[i]) != nullptr, i < 2) << i;
    EXPECT_NE(bag_handle_resolve(forged), nullptr);
}

TEST_F(ShopWorld, AKindMarkedOnTheBuyBackPageComesAsGoldFromEveryReward) {
    demo_data();
    gold(0);
    bag_add(kHerb);
    shop_init(53, kShopRowKaitori);
    ASSERT_EQ(shop.state, kShopKaitori);
    pick(sakaba_list_win, row_of(kHerb));
    ASSERT_TRUE(kaitori_is_marked(kHerb));
    const uint32_t held = bag_stack_count(kHerb);
    const int64_t value = item_sell_price(kHerb);

    quest_item_give(kHerb);
    EXPECT_EQ(gold(), value);
    drop_item_reward_item = kHerb;
    drop_item_reward_give();
    EXPECT_EQ(gold(), 2 * value);
    EXPECT_EQ(bag_stack_count(kHerb), held) << "the bag is left as it was";

    pick(sakaba_list_win, row_of(kHerb)); // marked again: the mark is gone
    EXPECT_FALSE(kaitori_is_marked(kHerb));
    quest_item_give(kHerb);
    EXPECT_EQ(bag_stack_count(kHerb), held + 1);
}

// The list writes its rows over a picture with column heads of its own: on the buy, sell and buy-back pages no text
// of the list lies on the picture's words.
TEST_F(ShopWorld, TheListsTextsStandClearOfItsPicturesWords) {
    demo_data();
    gold(1000);
    bag_add(kHerb);
    bag_add(kSword);
    const std::pair<int32_t, int32_t> pages[] = {{51, kShopRowBuy}, {52, kShopRowSell}, {53, kShopRowKaitori}};
    for (const auto& [scene, row] : pages) {
        shop_init(scene, row);
        ASSERT_NE(sakaba_list_win, nullptr) << "page " << row;
        EXPECT_THAT(waku_texts_on_words(sakaba_list_win), IsEmpty()) << "page " << row;
    }
}

// Each switch between the shop's tabs builds it again; its end is listed for the scene's exit once all the same (a
// listing at every build filled the list over a long play, and what came later was dropped).
TEST_F(ShopWorld, TheShopsEndIsListedForTheExitOnce) {
    demo_data();
    entryfree_init();
    shop_init(51, kShopRowBuy);
    shop_init(52, kShopRowSell);
    shop_init(51, kShopRowBuy);
    EXPECT_EQ(entryfree_count(), 1);
    entryfree_run(); // the scene left: its end runs, and the next visit lists it again
    shop_init(51, kShopRowBuy);
    EXPECT_EQ(entryfree_count(), 1);
    entryfree_init();
}

// The buy-back rows stand 18 pixels apart and are as high: the pointer on the top line of a row marks that row's
// kind, not the one above it.
TEST_F(ShopWorld, TheBuyBackRowUnderThePointerIsTheOneMarked) {
    demo_data();
    bag_add(kHerb);
    bag_add(kSeed);
    shop_init(53, kShopRowKaitori);
    WAKU_WINDOW* w = sakaba_list_win;
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->hit->count, 2);
    const auto item_of = [&](int32_t row) {
        return inst_item_id(bag_handle_resolve(static_cast<uint32_t>(w->hit->items[row].value1)));
    };
    const int32_t upper = item_of(0), lower = item_of(1);
    key_kbd_mode = 0;
    mouse_x = w->hit->items[1].x + 100, mouse_y = w->hit->items[1].y;
    hit_update();
    press(KEY_CONFIRM);
    shop_update();
    release();
    EXPECT_TRUE(kaitori_is_marked(lower));
    EXPECT_FALSE(kaitori_is_marked(upper));
}

// Each row of a modal window answers the pointer where the window shows it (rows laid out before the window was
// placed answered at the top-left of the screen instead), and the window's frame closes round all of it (a frame
// cut before the title grew the window left its lower half too high).
TEST_F(ShopWorld, TheModalWindowsAnswerThePointerWhereTheyStand) {
    demo_data();
    gold(1000);
    for (int32_t i = 0; i < 3; i++) bag_add(kSword);
    const auto expect_rows_inside = [](WAKU_WINDOW* w, const char* name) {
        ASSERT_NE(w, nullptr) << name;
        ASSERT_NE(w->hit, nullptr) << name;
        ASSERT_GT(w->hit->count, 0) << name;
        for (int32_t i = 0; i < w->hit->count; i++) {
            const HIT_DATA& it = w->hit->items[i];
            EXPECT_TRUE(it.x >= w->x && it.y >= w->y && it.x + it.w <= w->x + w->width &&
                        it.y + it.h <= w->y + w->height)
                << name << " row " << i << " at (" << it.x << ", " << it.y << "), the window at (" << w->x << ", "
                << w->y << ") " << w->width << " x " << w->height;
        }
        for (int32_t q = 0; q < 4; q++) {
            ASSERT_NE(w->quad[q], nullptr) << name;
            EXPECT_EQ(w->quad[q]->x, w->x + (q % 2) * (w->width / 2)) << name << " frame quarter " << q;
            EXPECT_EQ(w->quad[q]->y, w->y + (q / 2) * (w->height / 2)) << name << " frame quarter " << q;
        }
    };
    shop_init(51, kShopRowBuy);
    pick(sakaba_list_win, row_of(kSeed)); // on the first page
    expect_rows_inside(shop.confirm, "the purchase confirmation");
    pick(shop.confirm, row_valued(shop.confirm, 2));
    expect_rows_inside(shop.num, "the purchase quantity");

    shop_init(52, kShopRowSell);
    pick(sakaba_list_win, row_of(kSword));
    expect_rows_inside(yesno_window, "the sale question");
    pick(yesno_window, row_valued(yesno_window, 2));
    expect_rows_inside(shop.num, "the sale quantity");
}

// The knob dragged down the track a step at a time scrolls the list to its end: the bar it is dragged on stays the
// list's bar through every rebuild of the rows.
TEST_F(ShopWorld, TheScrollBarsKnobDraggedToTheEndShowsTheLastRows) {
    demo_data();
    shop_init(51, kShopRowBuy);
    SCROLL_BAR* const bar = quest_list_bar;
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->steps, static_cast<int32_t>(listed_items().size()) - 22); // the rows past the first page
    const int32_t x = bar->track_x + bar->track_w / 2;
    int32_t y = bar->track_y + bar->knob_ofs + bar->knob_len / 2;
    key_kbd_mode = 0;
    mouse_x = x, mouse_y = y;
    key_trg = KEY_LBUTTON;
    key_hold = KEY_LBUTTON;
    shop_update();
    key_trg = 0;
    ASSERT_TRUE(bar->dragging);
    for (; y < bar->track_y + bar->track_h + 20; y += 8) {
        mouse_y = y;
        shop_update();
        ASSERT_EQ(quest_list_bar, bar) << "at y " << y;
    }
    key_hold = 0;
    shop_update();
    EXPECT_FALSE(bar->dragging);
    EXPECT_EQ(bar->position, bar->steps - 1);
    EXPECT_EQ(shop.view[kShopPageBuy].first[kShopCategoryAll & (kShopMemory - 1)], bar->steps - 1);
    ASSERT_NE(sakaba_list_win, nullptr);
    EXPECT_EQ(sakaba_list_win->hit->items[0].value3, bar->steps - 1) << "the first row shown";
}

class ShopMadeData : public ShopWorld {
protected:
    static constexpr int32_t kGem = 1700, kRobe = 10;
    void SetUp() override {
        ShopWorld::SetUp();
        if (HasFatalFailure()) return;
        md.item_of(kRobe, "ローブ", 2, 20);
        plat::wr_u32(md.item(kGem, "ほうせき", 6, 40), ITEMD::OFF_BUY_PRICE, 5000000);
        md.item(2399, "はずす", 0, 0);
        md.list(0, "店１", {kRobe, kGem});
        ASSERT_TRUE(md.bind());
    }
};

TEST_F(ShopMadeData, TheConfirmationShowsTheWholeTotalOf999AtFiveMillion) {
    gold(5'000'000'000LL);
    shop_init(51, kShopRowBuy);
    pick(sakaba_list_win, row_of(kGem));
    pick(shop.confirm, row_valued(shop.confirm, 2));
    EXPECT_EQ(values(shop.num), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 999, 0}));
    pick(shop.num, row_valued(shop.num, 999));
    ASSERT_NE(shop.confirm, nullptr);
    EXPECT_EQ(std::string(shop.confirm->title),
              std::string(bag_item_name(shop.handle)) + "（４９９５００００００Ｇ）でよろしいですか？");
}

TEST_F(ShopMadeData, AnEquipmentKindHeldNinetyNineTimesIsRefused) {
    gold(1'000'000);
    for (int32_t i = 0; i < 98; i++) bag_add(kRobe);
    shop_init(51, kShopRowBuy);
    pick(sakaba_list_win, row_of(kRobe));
    pick(shop.confirm, row_valued(shop.confirm, 2));
    EXPECT_EQ(values(shop.num), (std::vector<int32_t>{1, 0})) << "room for one more only";
    pick(shop.num, row_valued(shop.num, 1));
    pick(shop.confirm, row_valued(shop.confirm, 1));
    EXPECT_EQ(bag_count_of(kRobe), 99);

    pick(sakaba_list_win, row_of(kRobe));
    pick(shop.confirm, row_valued(shop.confirm, 1));
    EXPECT_EQ(shop.state, kShopBuyFull);
    EXPECT_NE(popup_window, nullptr);
    press(KEY_CONFIRM);
    shop_update();
    EXPECT_EQ(shop.state, kShopBuyAsk);
    EXPECT_EQ(popup_window, nullptr);
    EXPECT_EQ(bag_count_of(kRobe), 99);
}

TEST_F(ShopMadeData, GoldOfExactlyThePriceBuysOneAndOneLessIsRefused) {
    const int64_t price = item_buy_price(kRobe);
    for (int64_t g : {price, price - 1}) {
        SCOPED_TRACE(g);
        gold(g);
        shop_init(51, kShopRowBuy);
        pick(sakaba_list_win, row_of(kRobe));
        if (g < price) {
            EXPECT_EQ(shop.state, kShopBuy);
            EXPECT_EQ(shop.confirm, nullptr);
            continue;
        }
        pick(shop.confirm, row_valued(shop.confirm, 1));
        EXPECT_EQ(gold(), 0);
    }
    EXPECT_EQ(bag_count_of(kRobe), 1);
}

TEST_F(ShopMadeData, TheBarsRememberAMarkPerCategoryUntilTheShopIsLeft) {
    md.item_of(30, "かわのたて", 3, 45); // a shield of icon 30
    md.item_of(31, "てつのたて", 3, 29);
    md.list(1, "店２", {30, 31});
    ASSERT_TRUE(md.bind());
    shop_init(51, kShopRowBuy);
    ASSERT_NE(shop_mark_bar_win, nullptr);
    EXPECT_EQ(shop_mark_bar_win->hit->count, 28) << "any, and the 27 marks of the six categories";
    shop_category_select(3);
    shop_mark_select(30);
    EXPECT_EQ(listed_items(), std::vector<int32_t>{30});
    shop_category_select(1);
    EXPECT_EQ(shop_mark_bar_win->hit->count, 13);
    shop_category_select(3);
    EXPECT_EQ(listed_items(), std::vector<int32_t>{30}) << "the mark of the category comes back";
    shop_init(51, kShopRowBuy);
    shop_category_select(3);
    EXPECT_EQ(listed_items(), (std::vector<int32_t>{30, 31})) << "a new visit starts from any mark";
    shop_bars_close();
    shop_bars_close();
    EXPECT_EQ(shop_cat_bar_win, nullptr);
}

TEST_F(ShopMadeData, CancelLeavesForTheFieldOrGoesBackToTheChooser) {
    shop_init(52, kShopRowSell);
    press(KEY_CANCEL);
    shop_update();
    EXPECT_EQ(main_mode_req, MAIN_MODE_FIELD);
    main_mode_req = -1;

    shop_init(48, -1);
    ASSERT_EQ(shop.state, kShopChooser);
    pick(shop.chooser, row_valued(shop.chooser, kShopRowBuy));
    ASSERT_EQ(shop.state, kShopBuy);
    EXPECT_NE(shop_cat_bar_win, nullptr);
    press(KEY_CANCEL);
    shop_update();
    EXPECT_EQ(shop.state, kShopChooser);
    EXPECT_EQ(main_mode_req, -1);
    EXPECT_EQ(shop_cat_bar_win, nullptr);
    EXPECT_EQ(sakaba_list_win, nullptr);
}

} // namespace
} // namespace shop_test
