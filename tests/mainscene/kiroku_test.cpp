// The records screen: its rows, where each value comes from, the totals of the collection rows, and the bests of
// single units.
#include <gtest/gtest.h>

#include "data/chr_para_layout.hpp"
#include "data/units/roster.hpp"
#include "main_world.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/item_book.hpp"
#include "mainscene/kiroku.hpp"

namespace {

using namespace main_test;

// The fixture builds a world with two recipe books, the unit roster and the collection flags, and
// the tests write raw statistics or unit records into it and read them back through the record
// functions. A record is addressed by id, not by row: the list function gives the ids in row
// order, and value, total and text each take an id. Most values come from the world block, while
// the bests are searched among the kept units, so those tests make units first.
class Records : public MainWorld {
protected:
    void SetUp() override {
        MainWorld::SetUp();
        // These 2 + 3 entries are the total of five that record 36 is counted against below, so
        // changing either list changes the expected "０／５".
        md.list(0, "錬金レシピ１", {1, 2});
        md.list(1, "錬金レシピ３", {3, 4, 5});
        md.bind();
        roster_build();
        item_collect_flags();
    }
    // A kept unit with its best damage, most re-actions and sorties.
    uint8_t* unit(int32_t slot, int64_t damage, int64_t again, int64_t sorties) {
        // The three offsets must match the fields the best-of-unit search reads: 2648 is compared
        // as kind 0 and 2672 as kind 1.
        uint8_t* u = unit_make(slot, 8, "テスト", slot);
        plat::wr_i64(u, 2648, damage);
        plat::wr_i64(u, 2672, again);
        plat::wr_i64(u, 2680, sorties);
        return u;
    }
};

TEST_F(Records, TheScreenShowsThirtySixRowsInTwoColumns) {
    int32_t ids[kKirokuRows];
    ASSERT_EQ(kiroku_id_list(ids), 36);
    // Ids equal row numbers up to 22; id 23 is skipped, so from there the id is the row plus one,
    // and row 35 ends at id 36.
    EXPECT_EQ(ids[22], 22);
    EXPECT_EQ(ids[23], 24); // "素材を複製した回数" is not shown
    EXPECT_EQ(ids[35], 36);
    // The id left out of the list still answers, with a fixed number although this world holds
    // nothing for it.
    EXPECT_EQ(kiroku_value(23), 99999999);

    plat::wr_i64(sys_para, 2332768, 1234); // lifetime gold
    etc_kiroku_open();
    ASSERT_NE(etc_list_window, nullptr);
    EXPECT_EQ(etc_list_window->hit->count, 36);
    EXPECT_EQ(etc_list_bar, nullptr);
    const std::vector<Entry> rows = entries(etc_list_window);
    // Rows are 20 pixels apart from y 38, so row 5 is at 138; its value is drawn 336 to the right
    // of its label.
    const Entry* label = entry_at(rows, 9, 38 + 20 * 5);
    const Entry* value = entry_at(rows, 9 + 336, 38 + 20 * 5);
    ASSERT_TRUE(label && value);
    EXPECT_EQ(label->text, "総計ゴールド");
    EXPECT_EQ(label->fit, 296);
    EXPECT_EQ(value->text, "１２３４");
    EXPECT_EQ(std::vector<int>({value->r, value->g, value->b}), std::vector<int>({255, 192, 192}));
    EXPECT_EQ(value->fit, 160);
    // Row 30 (id 31) opens the second column; the last row is id 36.
    ASSERT_NE(entry_at(rows, 519, 38), nullptr);
    EXPECT_EQ(entry_at(rows, 519, 38)->text, "最多出撃回数");
    EXPECT_EQ(entry_at(rows, 519, 38 + 20 * 5)->text, "錬金した種類");
    EXPECT_EQ(entry_at(rows, 519 + 336, 38 + 20 * 5)->text, "０／５"); // the two books hold five entries

    hover(etc_list_window, 3);
    etc_kiroku_update();
    EXPECT_EQ(etc_list.hovered, 3);
    press(KEY_CANCEL);
    etc_kiroku_update();
    release();
    EXPECT_EQ(etc_kiroku_done(), 1);
    etc_kiroku_close();
    EXPECT_EQ(etc_list_window, nullptr);
}

TEST_F(Records, EachRecordReadsItsStatistic) {
    struct Case {
        int32_t id;
        uint32_t offset;
        uint32_t offset2; // a second statistic added to the first, 0 none
    };
    // Offsets are bytes into the world block, read as 64-bit values.
    const Case cases[] = {
        {2, 791232, 0},         {3, 2332736, 0},  {4, 2332760, 0},  {5, 2332768, 0},        {6, 2332744, 0},
        {7, 2333256, 0},        {8, 2333264, 0},  {9, 2333032, 0},  {10, 2332752, 0},       {11, 2333176, 0},
        {12, 2333184, 0},       {13, 2333192, 0}, {14, 2333208, 0}, {15, 2333200, 0},       {16, 2332776, 0},
        {17, 2332792, 0},       {18, 2333216, 0}, {19, 2333224, 0}, {20, 2332824, 0},       {21, 2332808, 0},
        {22, 2332816, 0},       {24, 2332848, 0}, {28, 2332840, 0}, {25, 2332952, 2332928}, {26, 2332936, 2332960},
        {27, 2332944, 2332968},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Clearing before each case leaves only this record's statistic set, so reading a wrong
        // offset gives 0. For id 25 the sum is 65 + 1000 = 1065.
        world_clear();
        plat::wr_i64(sys_para, c.offset, 40 + c.id);
        if (c.offset2) plat::wr_i64(sys_para, c.offset2, 1000);
        EXPECT_EQ(kiroku_value(c.id), 40 + c.id + (c.offset2 ? 1000 : 0));
        EXPECT_EQ(kiroku_total(c.id), 0);
    }
    world_clear();
    // Unlike the statistics in the table, this one is written as a 32-bit word.
    plat::wr_u32(sys_para, 2332720, 7); // medals found
    EXPECT_EQ(kiroku_value(1), 7);
    sys_para[35940 + 2] = 1; // made by alchemy
    sys_para[35940 + 2398] = 1;
    EXPECT_EQ(kiroku_value(36), 2);
    // The total stays five after the world was cleared, since it comes from the books and not from
    // the saved flags.
    EXPECT_EQ(kiroku_total(36), 5);
}

TEST_F(Records, ANewGameShowsZeroAgainstEachCollectionsTotal) {
    char text[128];
    // These ids have no total, so their text is a bare zero without the slash.
    for (int32_t id : {2, 3, 9, 29, 30, 31}) {
        kiroku_value_text(id, text, sizeof text);
        EXPECT_STREQ(text, "０") << id;
    }
    // Companions count against the families 1-7, kinds met against 1-8.
    int32_t kinds_1_7 = 0;
    for (int32_t g = 1; g <= 7; g++) kinds_1_7 += roster_tbl.count[g];
    // Without a kind in family 8 the totals of 33 and 34 would be equal and the next checks could
    // not tell them apart.
    ASSERT_GT(roster_tbl.count[8], 0);
    EXPECT_EQ(kiroku_total(33), kinds_1_7);
    EXPECT_EQ(kiroku_total(34), kinds_1_7 + roster_tbl.count[8]);
    EXPECT_EQ(kiroku_total(32), roster_tbl.count[10] + roster_tbl.count[11]);
    EXPECT_EQ(kiroku_total(35), item_collect_total());
    kiroku_value_text(34, text, sizeof text);
    // Four bytes are two full-width characters in the two-byte encoding this comparison relies on;
    // the total after them depends on the roster.
    EXPECT_EQ(std::string(text).substr(0, 4), "０／");
}

TEST_F(Records, TheBestsComeFromTheUnitsKeptNow) {
    EXPECT_EQ(kiroku_best_damage(), 0);
    // A non-null dummy, never dereferenced, shows that the search itself writes null when it finds
    // no unit.
    const uint8_t* who = reinterpret_cast<const uint8_t*>(1);
    EXPECT_EQ(kiroku_best(0, &who), 0);
    EXPECT_EQ(who, nullptr);
    // Two ties are set up: b and c share 900 damage, a and b share 3 re-actions. The lower slot is
    // found first, so b and a win them.
    uint8_t* a = unit(245, 500, 3, 0);
    uint8_t* b = unit(246, 900, 3, 0);
    uint8_t* c = unit(247, 900, 2, 0);
    EXPECT_EQ(kiroku_best(0, &who), 900);
    EXPECT_EQ(who, b); // the first found wins the tie
    EXPECT_EQ(kiroku_best(1, &who), 3);
    EXPECT_EQ(who, a);
    EXPECT_EQ(kiroku_best_sorties(), 0); // no value above 0
    // A unit that left takes its records with it.
    plat::wr_u32(b, CHR::OFF_IN_USE, 0);
    EXPECT_EQ(kiroku_best(0, &who), 900);
    EXPECT_EQ(who, c);
    // Record 30 is the best damage, now held by c, and record 29 the most re-actions, still 3
    // through a.
    EXPECT_EQ(kiroku_value(30), 900);
    EXPECT_EQ(kiroku_value(29), 3);
}

} // namespace
