// How the treasure-map screen sees a map: which rows each tab lets the player pick and shows cleared, the filters,
// the sort keys, the words of a drop chance and of a map's status, and the warnings of a full bag.
#include <string>

#include "quest/tizu_regen.hpp"
#include "quest/tizu_view.hpp"
#include "tizu_world.hpp"

namespace tizu_test {
namespace {

using TizuView = World;

// Greyed is not the opposite of pickable: on the sale and lock tabs a marked or locked map is
// greyed and can still be picked. Dispatch and exploration need a clear in battle before they let
// a map be picked, yet each shows its own clear bit as cleared. Fusion shows a map cleared by
// another tab's bit too, and a lock bars only the second pick.
TEST_F(TizuView, WhatEachTabLetsThePlayerPickAndShowsCleared) {
    struct Case {
        const char* what;
        int32_t status;
        uint8_t flags, state;
        int32_t tab;
        bool first_pick; // the fusion tab's first map is picked (not this one)
        bool pickable, greyed, cleared;
    } cases[] = {
        {"battle, idle", 0, 0, 0, kTizuTabBattle, false, true, false, false},
        {"battle, regenerating", 1, 0, 0, kTizuTabBattle, false, false, true, false},
        {"battle, cleared by dispatch only", 0, TIZU::F_CLEARED_HAKEN, 0, kTizuTabBattle, false, true, false, false},
        {"dispatch, cleared by dispatch only", 0, TIZU::F_CLEARED_HAKEN, 0, kTizuTabHaken, false, false, true, true},
        {"dispatch, cleared in battle", 0, TIZU::F_CLEARED_BATTLE, 0, kTizuTabHaken, false, true, false, false},
        {"exploration, not cleared in battle", 0, TIZU::F_CLEARED_TANSAKU, 0, kTizuTabTansaku, false, false, true,
         true},
        {"exploration, away on a dispatch", 2, TIZU::F_CLEARED_BATTLE, 0, kTizuTabTansaku, false, false, true, false},
        {"fusion, any clear bit", 0, TIZU::F_CLEARED_TANSAKU, 0, kTizuTabFusion, false, true, false, true},
        {"fusion, locked first pick", 0, 0, TIZU::S_LOCKED, kTizuTabFusion, false, true, false, false},
        {"fusion, locked second pick", 0, 0, TIZU::S_LOCKED, kTizuTabFusion, true, false, true, false},
        {"sale, marked", 0, TIZU::F_CLEARED_BATTLE, TIZU::S_SALE, kTizuTabSale, false, true, true, true},
        {"sale, locked", 0, 0, TIZU::S_LOCKED, kTizuTabSale, false, true, true, false},
        {"lock, locked", 0, 0, TIZU::S_LOCKED, kTizuTabLock, false, true, true, false},
        {"lock, open", 0, 0, 0, kTizuTabLock, false, true, false, false},
    };
    // Stays in the bag for the whole loop, so a first pick is a real map and not the one under
    // test.
    const int32_t other = id_of(blank_map());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t* r = blank_map();
        plat::wr_i32(r, TIZU::OFF_STATUS, c.status);
        r[TIZU::OFF_FLAGS] = c.flags;
        r[TIZU::OFF_STATE] = c.state;
        const int32_t pick = c.first_pick ? other : 0;
        EXPECT_EQ(tizu_row_pickable(r, c.tab, pick), c.pickable);
        EXPECT_EQ(tizu_row_greyed(r, c.tab, pick), c.greyed);
        EXPECT_EQ(tizu_row_cleared(r, c.tab), c.cleared);
        tizu_remove(r);
    }
    // The first pick itself is no second pick; no map at all is neither.
    EXPECT_FALSE(tizu_row_pickable(tizu_find(other), kTizuTabFusion, other));
    EXPECT_FALSE(tizu_row_pickable(nullptr, kTizuTabBattle, 0));
}

// After the tab come the kind (1 treasure, 2 demon-king), the clear state (1 not cleared, 2
// cleared) and the stars plus one; a 0 in any of them lets all maps through. So 1, 2, 3 asks for
// cleared treasure maps with two stars, and a last 1 for maps without stars.
TEST_F(TizuView, FiltersByKindClearAndStars) {
    uint8_t* maou = blank_map(1, 0);
    uint8_t* cleared = blank_map(0, 2);
    cleared[TIZU::OFF_FLAGS] |= TIZU::F_CLEARED_BATTLE;
    maou[TIZU::OFF_FLAGS] |= TIZU::F_CLEARED_HAKEN;
    // Demon-king maps not cleared, on the battle tab: bit 0 decides, not the dispatch's bit.
    EXPECT_TRUE(tizu_filter_pass(maou, kTizuTabBattle, 2, 1, 0));
    EXPECT_FALSE(tizu_filter_pass(maou, kTizuTabHaken, 2, 1, 0));
    EXPECT_FALSE(tizu_filter_pass(cleared, kTizuTabBattle, 2, 0, 0));
    EXPECT_TRUE(tizu_filter_pass(cleared, kTizuTabBattle, 1, 2, 3));
    EXPECT_FALSE(tizu_filter_pass(cleared, kTizuTabBattle, 0, 0, 1));
    EXPECT_TRUE(tizu_filter_pass(maou, kTizuTabBattle, 0, 0, 1));
}

TEST_F(TizuView, SortKeys) {
    uint8_t* three = blank_map(0, 3);
    uint8_t* two = blank_map(0, 2);
    plat::wr_i64(two, TIZU::OFF_PLUS, 99999999);
    // Stars come before the plus value: 99,999,999 on a two-star map still sorts below three
    // stars.
    EXPECT_GT(tizu_sort_key(three, 1, 0), tizu_sort_key(two, 1, 1));
    plat::wr_i32(two, TIZU::OFF_CLEARS, 12);
    EXPECT_EQ(tizu_sort_key(two, 2, 0), 12);
    two[TIZU::class_rank(1)] = 7;
    two[TIZU::class_rank(4)] = 11;
    // The key is the highest rank among the classes, 11 over 7, not their sum.
    EXPECT_EQ(tizu_sort_key(two, 3, 0), 11);
    const int32_t chances[5] = {10, 20, 30, 15, 25};
    for (uint32_t k = 0; k < 5; k++) two[TIZU::class_chance(k)] = static_cast<uint8_t>(chances[k]);
    // The chance keys are not in one run: classes 0 and 1 have keys 4 and 5, classes 2 to 4 have
    // keys 8 to 10.
    const int32_t chance_keys[5] = {4, 5, 8, 9, 10};
    for (int32_t k = 0; k < 5; k++) EXPECT_EQ(tizu_sort_key(two, chance_keys[k], 0), chances[k]);
    // Key 0 gives the last argument back unchanged.
    EXPECT_EQ(tizu_sort_key(two, 0, 17), 17);
    EXPECT_EQ(tizu_sort_key(two, 6, 0), 0); // keys the row does not offer
}

TEST_F(TizuView, TheWordsOfADropChanceAndOfAStatus) {
    const struct {
        int32_t chance;
        const char* words;
    } grades[] = {{0, "出ない"},    {1, "超出にくい"},  {5, "超出にくい"},  {6, "出にくい"},
                  {15, "出にくい"}, {16, "普通"},       {24, "普通"},       {25, "出やすい"},
                  {49, "出やすい"}, {50, "超出やすい"}, {100, "超出やすい"}};
    // The chances sit on the edges of the grades: 0 alone, 1 to 5, 6 to 15, 16 to 24, 25 to 49,
    // and 50 or more.
    for (const auto& g : grades) EXPECT_STREQ(tizu_drop_grade(g.chance), g.words) << g.chance;

    uint8_t* r = blank_map();
    EXPECT_STREQ(tizu_status_text(r, kTizuTabBattle), "");
    r[TIZU::OFF_FLAGS] |= TIZU::F_NEW;
    EXPECT_STREQ(tizu_status_text(r, kTizuTabBattle), "Ｎｅｗ");
    r[TIZU::OFF_FLAGS] |= TIZU::F_CLEARED_BATTLE;
    EXPECT_STREQ(tizu_status_text(r, kTizuTabBattle), "クリア済");
    // A clear in battle replaces the new mark on the battle tab only; the dispatch tab goes by its
    // own clear bit, which is not set.
    EXPECT_STREQ(tizu_status_text(r, kTizuTabHaken), "Ｎｅｗ");
    tizu_regen_start(r);
    const std::string regen = tizu_status_text(r, kTizuTabBattle);
    // Searching back from position 0 can match only at the start, so this checks how the text
    // begins and leaves the numbers after it open.
    EXPECT_EQ(regen.rfind("再生中あと", 0), 0u) << regen;
    EXPECT_NE(regen.find("ターン"), std::string::npos);
    plat::wr_i32(r, TIZU::OFF_STATUS, TIZU::ST_HAKEN);
    EXPECT_EQ(std::string(tizu_status_text(r, kTizuTabBattle)).rfind("派遣中あと", 0), 0u);
    plat::wr_i32(r, TIZU::OFF_STATUS, TIZU::ST_TANSAKU);
    EXPECT_EQ(std::string(tizu_status_text(r, kTizuTabBattle)).rfind("探索中あと", 0), 0u);
}

TEST_F(TizuView, AFullBagWarnsOnceUntilItHasRoomAgain) {
    std::vector<uint8_t*> maps;
    for (int32_t i = 0; i < kTizuBagFull; i++) maps.push_back(blank_map());
    EXPECT_EQ(tizu_full_warning(), 1);
    // The first call has set the flag, so a bag that is still full is not reported twice.
    EXPECT_EQ(tizu_full_warning(), 0);
    // Two sold: the flag clears, and the next full bag warns again.
    maps[0][TIZU::OFF_STATE] |= TIZU::S_SALE;
    maps[1][TIZU::OFF_STATE] |= TIZU::S_SALE;
    EXPECT_EQ(tizu_sell_selected(), 2);
    tizu_full_flags_refresh();
    EXPECT_EQ(sys_para[SP::OFF_BAG_FULL_WARN], 0);
    // Two maps short of full there is nothing to warn about, even with the flag clear.
    EXPECT_EQ(tizu_full_warning(), 0);
    blank_map();
    blank_map();
    EXPECT_EQ(tizu_full_warning(), 1);
}

} // namespace
} // namespace tizu_test
