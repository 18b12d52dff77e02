// Alchemy's rules: the books owned and the recipes they load, the list's filter and sort, how many of a recipe can
// be made and making one, the quantity choices, and the completion percentage of the books.
#include <vector>

#include "castle/renkin.hpp"
#include "castle/screens/renkin_screen.hpp"
#include "castle_world.hpp"
#include "data/bag.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_layout.hpp"

namespace castle_test {
namespace {

// Recipe books are written as master-data lists, loaded into the recipe table, and then filtered,
// counted and made against stacks and sword instances in the bag. Loaded recipes get ids from 256
// up, and filtering, renkin_make_max and renkin_current all work with those ids, so each test
// writes its books and loads them before it asks about a recipe. The completion percentage alone
// is read without loading.
constexpr int32_t kStone = 1500, kGem = 1501, kPotion = 1889, kSword = 10, kRing = 14;
constexpr int32_t kElixir = 1890, kBigSword = 577;

class Renkin : public CastleWorld {
protected:
    void SetUp() override {
        CastleWorld::SetUp();
        md.item(kGem, "まりょくのいし", 8, 42);
        md.item(kElixir, "じょうやくそう", 6, 40);
        // Both are globals that outlive a test, so a book count or a chosen recipe would otherwise
        // carry over into the next one.
        renkin_books = 0;
        renkin_current = 0;
    }
    // A book of recipes {result, ingredient 1, 2, 3}.
    void book(uint32_t index, int32_t number, std::vector<std::vector<uint16_t>> recipes) {
        // The list is found by its name from renkin_recipe_name_tbl, so number picks the book
        // while index is just the list's place in the master data. Result ids lie 2 bytes apart;
        // ingredient rows lie 16 bytes apart, with the first three 32-bit words filled here.
        uint8_t* l = md.list(index, renkin_recipe_name_tbl[number], {});
        plat::wr_u16(l, LIST::OFF_COUNT, static_cast<uint16_t>(recipes.size()));
        for (size_t i = 0; i < recipes.size(); i++) {
            plat::wr_u16(l, LIST::OFF_IDS + 2 * i, recipes[i][0]);
            for (uint32_t w = 0; w < 3; w++) plat::wr_u32(l, LIST::OFF_ROWS + 16 * i + 4 * w, recipes[i][1 + w]);
        }
    }
    static void own(int32_t item) { sys_para[SP::OFF_ITEM_OBTAINED + item] = 1; }
    static void stack(int32_t item, uint32_t n) { plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * item, n); }
    static uint8_t made(int32_t item) { return sys_para[SP::OFF_ITEM_ALCHEMY + item]; }
    // Sets the book count directly, so a test can load recipes without owning the books' items.
    static void load(int32_t books) {
        renkin_books = books;
        renkin_recipes_load();
    }
};

TEST_F(Renkin, TheBooksOwnedDecideTheRecipesLoaded) {
    book(0, 1, {{kElixir, kPotion, kPotion, 0}});
    book(1, 2, {{kSword, kStone, 0, 0}, {kRing, kGem, 0, 0}});
    book(2, 5, {{kPotion, kGem, 0, 0}});
    EXPECT_EQ(renkin_books_owned(), 0);
    load(0);
    EXPECT_EQ(renkin_recipe_count, 0); // the empty name finds nothing
    own(2328);                         // the second book's item alone loads the first book
    EXPECT_EQ(renkin_books_owned(), 1);
    own(2277);
    for (int32_t item : {2329, 2330, 2331}) own(item);
    EXPECT_EQ(renkin_books_owned(), 5);
    // Two books give 2 + 1 = 3 recipes; the list written under number 5 stays out although five
    // books are owned. Book 2 comes first with 256 and 257, then book 1 with 258.
    load(2);
    // The highest book first; ids count up from 256 in load order.
    ASSERT_EQ(renkin_recipe_count, 3);
    EXPECT_EQ(renkin_recipes[0].result, static_cast<uint32_t>(kSword));
    EXPECT_EQ(renkin_recipes[2].result, static_cast<uint32_t>(kElixir));
    EXPECT_EQ(renkin_recipes[2].id, 258u);
    EXPECT_EQ(renkin_recipes[2].ingredient[1], static_cast<uint32_t>(kPotion));
    EXPECT_EQ(renkin_recipe_find(257)->result, static_cast<uint32_t>(kRing));
    EXPECT_EQ(renkin_recipe_find(300), nullptr);

    // Filter by type (6 takes the stack kinds 6-8) and by icon; sort mode 1 is load order, 4 the kinds ascending.
    renkin_filter(12, 54);
    EXPECT_EQ(renkin_shown_count, 3);
    renkin_filter(6, 54);
    ASSERT_EQ(renkin_shown_count, 1);
    EXPECT_EQ(renkin_shown[0], 258u);
    renkin_filter(1, 54);
    EXPECT_EQ(renkin_shown_count, 1);
    renkin_filter(12, 40);
    EXPECT_EQ(renkin_shown_count, 1);
    renkin_filter(12, 54);
    renkin_sort(1);
    EXPECT_EQ(std::vector<uint32_t>(renkin_shown, renkin_shown + 3), (std::vector<uint32_t>{256, 257, 258}));
}

TEST_F(Renkin, ThreeOfOneIngredientMakeOneOfFive) {
    book(0, 1, {{kElixir, kStone, kStone, kStone}});
    load(1);
    stack(kStone, 5);
    // The three slots name the same stone, so their needs add up: 5 / 3 gives 1, where checking
    // each slot by itself would give 5.
    EXPECT_EQ(renkin_make_max(256), 1);
    renkin_current = 256;
    EXPECT_NE(renkin_make_one(), 0u);
    EXPECT_EQ(bag_count_of(kStone), 2);
    EXPECT_EQ(bag_count_of(kElixir), 1);
    EXPECT_EQ(made(kElixir), 1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_ALCHEMY), 1);
    // Two left are not enough: nothing changes.
    EXPECT_EQ(renkin_make_max(256), 0);
    EXPECT_EQ(renkin_make_one(), 0u);
    EXPECT_EQ(bag_count_of(kStone), 2);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_ALCHEMY), 1);
    // An id that no loaded recipe has gives 0.
    EXPECT_EQ(renkin_make_max(999), 0);
}

TEST_F(Renkin, WhatCanBeMadeIsBoundByTheFreeIngredientsAndTheRoomForTheResult) {
    book(0, 1, {{kElixir, kStone, kGem, 0}, {kBigSword, kSword, 0, 0}, {kPotion, 0, 0, 0}});
    load(1);
    stack(kStone, 7);
    stack(kGem, 4);
    // The scarcer ingredient decides: min(7, 4) = 4. With 97 elixirs held the room is 99 - 97 = 2,
    // which is then the smaller bound.
    EXPECT_EQ(renkin_make_max(256), 4);
    stack(kElixir, 97);
    EXPECT_EQ(renkin_make_max(256), 2) << "room for two more";
    stack(kElixir, 99);
    EXPECT_EQ(renkin_make_max(256), 0) << "held 99 times, even as a stack";
    EXPECT_EQ(renkin_make_max(258), 99);
    stack(kPotion, 90);
    EXPECT_EQ(renkin_make_max(258), 9) << "no ingredient: the room";

    // A worn or forged sword is not free and is never used.
    uint8_t* hero = UnitSpec(8).equip({kSword}).make();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(renkin_make_max(257), 0);
    // bag_add returns a handle, and the forge count is set on the record it resolves to. Only the
    // plain sword added afterwards counts as an ingredient.
    const uint32_t forged = bag_add(kSword);
    bag_handle_resolve(forged)[IINST::OFF_FORGE_COUNT] = 1;
    EXPECT_EQ(renkin_make_max(257), 0);
    bag_add(kSword);
    EXPECT_EQ(renkin_make_max(257), 1);
    renkin_current = 257;
    EXPECT_NE(renkin_make_one(), 0u);
    EXPECT_EQ(bag_inst_count_all(kSword), 2) << "the worn and the forged sword stay";
    EXPECT_EQ(bag_count_of(kBigSword), 1);
}

TEST_F(Renkin, TheQuantityWindowOffersTensAndTheLargest) {
    struct Case {
        int32_t largest;
        std::vector<int32_t> rows;
    } cases[] = {
        {1, {1, 0}},
        {13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 0}},
        {20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 0}},
        {50, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 0}},
        {77, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 77, 0}},
    };
    for (const Case& c : cases) {
        // The longest case fills this exactly: ten single steps, four tens, 77 and the closing 0
        // make 16 rows. The tens stop at 50, and a largest that is already a row, such as 20, is
        // not repeated.
        int32_t out[16];
        const int32_t n = renkin_count_choices(c.largest, out);
        EXPECT_EQ(std::vector<int32_t>(out, out + n), c.rows) << c.largest;
    }
}

TEST_F(Renkin, TheCompletionPercentageCountsEveryBookOwnedOrNot) {
    EXPECT_EQ(renkin_made_percent(), 0) << "no book entries: nothing to divide";
    // 300 entries over three books, whether owned or not.
    for (int32_t b = 0; b < 3; b++) {
        std::vector<std::vector<uint16_t>> recipes(100, {0, kStone, 0, 0});
        // The results run from 100 to 399 without a duplicate, so each entry has its own made
        // flag; 350 belongs to the third book.
        for (size_t i = 0; i < recipes.size(); i++) recipes[i][0] = static_cast<uint16_t>(100 + 100 * b + i);
        book(static_cast<uint32_t>(b), b == 0 ? 1 : b + 2, recipes);
    }
    EXPECT_EQ(renkin_made_percent(), 0);
    sys_para[SP::OFF_ITEM_ALCHEMY + 350] = 1;
    EXPECT_EQ(renkin_made_percent(), 1) << "1 of 300 is raised to 1";
    for (int32_t i = 100; i < 250; i++) sys_para[SP::OFF_ITEM_ALCHEMY + i] = 1;
    // 151 * 100 / 300 is 50.3, and the fraction is dropped; the raise to 1 seen above keeps a
    // first success from showing as 0.
    EXPECT_EQ(renkin_made_percent(), 50); // 151 of 300
}

} // namespace
} // namespace castle_test
