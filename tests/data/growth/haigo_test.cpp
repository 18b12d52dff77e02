// Breeding: the result kinds of a pair by each of the rules' roads, the plus value, filling the child's record,
// and adding skills to a special skill list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/growth/haigo.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "growth_world.hpp"

namespace {

using namespace growth_test;

// Fixture for the breeding tests. SetUp fills the master data with small families of kinds, binds
// it and builds the roster, so that the outcome of each search can be predicted from class, rank
// and the breedable mark. parent() makes the units to pair, and results() turns the answer of
// haigo_result_kind into a vector that compares in order.
class Haigo : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // Monsters of the families (class, rank, breedable) and the kinds the rules name.
        struct K {
            // Class 5 holds one plain candidate for each rank that is searched: 605 for rank 1,
            // 610 for rank 2 and 611 for rank 8. Kind 612 shares rank 1 with 605 but has breedable
            // 0, so it must stay out of the results.
            int32_t kind, cls, rank, breedable;
        } kinds[] = {{600, 1, 0, 1},  {601, 2, 0, 1}, {606, 1, 1, 1}, {829, 1, 1, 1}, {864, 1, 1, 1},
                     {605, 5, 1, 1},  {610, 5, 2, 1}, {611, 5, 8, 1}, {612, 5, 1, 0}, {902, 5, 1, 1},
                     {1171, 5, 1, 1}, {602, 3, 2, 1}, {603, 4, 7, 1}, {650, 9, 5, 0}, {651, 9, 5, 0},
                     {39, 10, 2, 0},  {8, 10, 1, 0},  {245, 1, 9, 0}, {242, 1, 9, 0}};
        for (const K& k : kinds) {
            md.kind_of(k.kind, "まもの").cls(static_cast<uint8_t>(k.cls)).rank(static_cast<uint8_t>(k.rank));
            md.kind(k.kind)[KIND::OFF_BREEDABLE] = static_cast<uint8_t>(k.breedable);
        }
        // The special skill 855 lets the child's record show that the first slot of its list comes
        // from its own kind and not from a parent.
        md.kind_of(605).specials({855}).base({40, 10, 12});
        ASSERT_TRUE(md.bind());
        roster_build();
        // A metal kind and an excluded kind put into a family reach the search's last tests.
        for (int32_t k : {902, 1171}) roster_tbl.kinds[5][roster_tbl.count[5]++] = k;
    }
    void TearDown() override {
        // The roster table is a global that outlives the fixture, so it is built anew to keep the
        // hand-added 902 and 1171 out of later tests. This has to happen here, while the bound
        // master data in md still exists.
        roster_build();
        World::TearDown();
    }
    // A parent of the kind with plus-value levels (level above its creation level) and a generation.
    uint8_t* parent(int32_t kind, int64_t gained = 0, int64_t generation = 0) {
        // The creation level is fixed at 1, so the gained levels are exactly the level minus 1:
        // parent(600, 98) is a unit of level 99.
        uint8_t* u = UnitSpec(kind).level(1 + gained).created_at(1).make();
        plat::wr_i64(u, CHR::OFF_GENERATION, generation);
        return u;
    }
    std::vector<uint32_t> results(const uint8_t* p, const uint8_t* q) {
        // The buffer has room for the largest result, and only the first n entries are copied,
        // because the count returned is what marks the end of the list.
        uint32_t out[kHaigoResultMax];
        int32_t n = haigo_result_kind(p, q, out);
        return std::vector<uint32_t>(out, out + n);
    }
};

// The expected lists are compared in order, so a case fixes which kind comes first as well as
// which kinds appear. The order of the parents matters too: 39 with 600 gives 855, while 600 with
// 39 gives 600.
TEST_F(Haigo, ResultKindsByEachRoad) {
    struct Case {
        const char* road;
        int32_t p, q;
        int64_t p_gained, q_gained, p_generation;
        std::vector<uint32_t> kinds;
    } cases[] = {
        {"special first", 245, 600, 0, 0, 0, {245}},
        {"special second", 600, 245, 0, 0, 0, {245}},
        {"two specials are two humans", 242, 245, 0, 0, 0, {}},
        {"two humans", 8, 39, 0, 0, 0, {}},
        {"class 9 and class 3", 650, 602, 0, 0, 0, {1285}},
        {"class 9 and class 4 of rank 7", 603, 650, 0, 0, 0, {1261}},
        {"class 9 and class 1", 650, 600, 0, 0, 0, {650}},
        {"both of class 9", 651, 650, 0, 0, 0, {651, 650}},
        {"a human that counts as a monster first", 39, 600, 0, 0, 0, {855}},
        {"the same pair the other way", 600, 39, 0, 0, 0, {600}},
        {"a plain human", 8, 601, 0, 0, 0, {601}},
        // Two monsters: class 1 with class 2 gives class 5; the combined plus value picks the rank.
        {"plus 11 searches rank 1", 600, 601, 5, 6, 0, {605, 600, 601}},
        {"plus 12 searches rank 2", 600, 601, 6, 6, 0, {610, 600, 601}},
        {"plus 650 searches rank 8", 600, 601, 325, 325, 0, {611, 600, 601}},
        {"the same kind twice", 600, 600, 0, 0, 0, {606, 829, 600}},
        {"a pair's partner of generation 10", 829, 601, 0, 0, 10, {605, 829, 601, 864}},
        {"a pair's partner of generation 9", 829, 601, 0, 0, 9, {605, 829, 601}},
    };
    // Only the first parent gets a generation, which is enough to pin the step between 9 and 10
    // that adds 864. Kinds 600 and 601 have rank 0, so their gained levels alone make up the plus
    // value: 5 + 6 = 11 still searches rank 1, 6 + 6 = 12 already rank 2.
    for (const Case& c : cases) {
        world_clear();
        uint8_t* p = parent(c.p, c.p_gained, c.p_generation);
        uint8_t* q = parent(c.q, c.q_gained);
        EXPECT_EQ(results(p, q), c.kinds) << c.road;
    }
    EXPECT_TRUE(results(nullptr, parent(600)).empty());
}

// Rank 3 adds 12 to the 5 gained levels, which gives 17. Ranks 9 and 12 add nothing to the 4
// gained, and the value stops at 999, reached here with 900 levels at rank 7 and with 20000 at
// rank 0.
TEST_F(Haigo, ThePlusValue) {
    struct Case {
        int32_t kind;
        uint8_t rank;
        int64_t gained;
        int32_t plus;
    } cases[] = {{700, 3, 5, 17}, {700, 7, 900, 999}, {700, 0, 20000, 999}, {700, 9, 4, 4}, {700, 12, 4, 4}};
    for (const Case& c : cases) {
        // The rank belongs to the kind's record and not to the unit, so it is rewritten for each
        // case before the parent is made. Kind 700 is outside the families of SetUp, which stay as
        // they were.
        md.kind_of(c.kind).rank(c.rank);
        EXPECT_EQ(haigo_plus_value(parent(c.kind, c.gained)), c.plus) << int(c.rank) << " " << c.gained;
    }
    EXPECT_EQ(haigo_plus_value(nullptr), 0);
}

TEST_F(Haigo, TheChildsRecord) {
    uint8_t* x = parent(600, 98, 6000);                                                          // level 99
    uint8_t* y = parent(601, 99, 5000);                                                          // level 100
    para::put_text(x, CHR::OFF_NAME, CHR::NAME_LEN, "あいうえおかきくけこさしすせそたちつてと"); // 40 bytes
    // Each stat gets its own base value, so a result taken from a neighbouring slot shows up: slot
    // 0 gives (40 + 20 + 8 + 4) / 4 = 18, slot 9 gives (49 + 29 + 8 + 4) / 4 = 22 with the
    // remainder dropped.
    for (uint32_t i = 0; i < 10; i++) {
        plat::wr_i64(x, CHR::OFF_BASE + 8 * i, 40 + i);
        plat::wr_i64(y, CHR::OFF_BASE + 8 * i, 20 + i);
        plat::wr_i64(x, CHR::OFF_GROWTH + 8 * i, 8);
        plat::wr_i64(y, CHR::OFF_GROWTH + 8 * i, 4);
        plat::wr_i64(x, CHR::OFF_PERMANENT + 8 * i, 3);
        plat::wr_i64(y, CHR::OFF_PERMANENT + 8 * i, 5);
    }
    // These slots lie past the ten stats filled above. A value of 100 is far over the child's
    // bound, so the result is the bound itself whatever the random part adds.
    for (uint32_t i : {10u, 15u, 16u}) plat::wr_i64(x, CHR::OFF_GROWTH + 8 * i, 100);
    plat::wr_i64(x, CHR::OFF_COST_BONUS, 7);
    plat::wr_i64(y, CHR::OFF_COST_BONUS, 9);
    plat::wr_u32(x, CHR::OFF_ACC_ADDED, 1);
    // The values 1 and 2 share no bit, so the 3 expected in the child proves that both parents
    // contributed.
    plat::wr_u32(y, CHR::OFF_ACC_ADDED, 2);
    plat::wr_u16(x, CHR::OFF_SKILL_FLAGS + 4 * 48 + 2, CHR::SKF_LEARNED | CHR::SKF_NEW);
    plat::wr_u16(y, CHR::OFF_SKILL_FLAGS + 4 * 84 + 2, CHR::SKF_SPECIAL_LEARNED);
    plat::wr_i32(x, CHR::OFF_SPECIAL_SKILLS, 402);
    // Five equal entries make the inherited skill the same whichever of them is picked.
    for (uint32_t e = 0; e < 5; e++) plat::wr_i32(y, CHR::OFF_SPECIAL_SKILLS + 4 * e, 860);
    // Ancestors: X's parents and grandparents come along, its great-grandparents do not.
    for (uint32_t e = 0; e < ANCESTRY::COUNT; e++) {
        // The hundreds tell the parent and the rest tells the entry: 205 can only be entry 5 of Y.
        // This makes the checks of the copied ancestry below readable.
        plat::wr_u16(x + CHR::OFF_ANCESTRY + e * ANCESTRY::SIZE, ANCESTRY::OFF_KIND, static_cast<uint16_t>(100 + e));
        plat::wr_u16(y + CHR::OFF_ANCESTRY + e * ANCESTRY::SIZE, ANCESTRY::OFF_KIND, static_cast<uint16_t>(200 + e));
    }

    // The same buffer takes every later child of this test without being cleared, so haigo_make
    // has to overwrite what the child before left there, such as the generation of 10000 that must
    // become 1.
    static uint8_t n[CHR::SIZE];
    haigo_make(605, id_of(x), id_of(y), n);
    EXPECT_EQ(plat::rd_i32(n, CHR::OFF_KIND), 605);
    EXPECT_EQ(i64(n, CHR::OFF_LEVEL), 99);
    // The creation level equals the level, so the child starts with no gained levels of its own.
    EXPECT_EQ(i64(n, CHR::OFF_CREATION_LEVEL), 99);
    // The parents' generations add up to 11000, but the child's stops at 10000.
    EXPECT_EQ(i64(n, CHR::OFF_GENERATION), 10000);
    EXPECT_EQ(n[CHR::OFF_GROWTH_REPAIR], 1);
    EXPECT_EQ(i64(n, CHR::OFF_COST_BONUS), 16);
    EXPECT_EQ(plat::rd_u32(n, CHR::OFF_ACC_ADDED), 3u);
    // Growth: a quarter of both parents' base values and growth; MP's from the generation instead.
    EXPECT_EQ(i64(n, CHR::OFF_GROWTH), (40 + 20 + 8 + 4) / 4);
    EXPECT_EQ(i64(n, CHR::OFF_GROWTH + 8), (10000 + 8 + 4) / 4);
    EXPECT_EQ(i64(n, CHR::OFF_GROWTH + 8 * 9), (49 + 29 + 8 + 4) / 4);
    EXPECT_EQ(i64(n, CHR::OFF_PERMANENT + 8 * 5), 8);
    for (uint32_t i : {10u, 15u, 16u}) EXPECT_EQ(i64(n, CHR::OFF_GROWTH + 8 * i), 20) << i; // at the bound
    // Skills: the parents' flags but "new"; their special skills marked as passed on; one special inherited.
    EXPECT_EQ(flags(n, 48), CHR::SKF_LEARNED);
    EXPECT_EQ(flags(n, 84), CHR::SKF_SPECIAL_LEARNED);
    EXPECT_EQ(flags(n, 402) & CHR::SKF_INHERITED, CHR::SKF_INHERITED);
    EXPECT_EQ(flags(n, 860) & CHR::SKF_INHERITED, CHR::SKF_INHERITED);
    EXPECT_EQ(plat::rd_i32(n, CHR::OFF_SPECIAL_SKILLS), 855); // the kind's own
    EXPECT_EQ(plat::rd_i32(n, CHR::OFF_SPECIAL_SKILLS + 4), 860);
    EXPECT_EQ(plat::rd_i32(n, CHR::OFF_SPECIAL_SKILLS + 8), 0);
    // Ancestry.
    auto kind_at = [&](uint32_t e) {
        return plat::rd_u16(n + CHR::OFF_ANCESTRY + e * ANCESTRY::SIZE, ANCESTRY::OFF_KIND);
    };
    EXPECT_EQ(kind_at(0), 600);
    EXPECT_EQ(kind_at(1), 601);
    EXPECT_EQ(plat::rd_u16(n + CHR::OFF_ANCESTRY, ANCESTRY::OFF_USED), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(n + CHR::OFF_ANCESTRY + ANCESTRY::OFF_NAME),
                 "あいうえおかきくけこさしすせそ"); // 30 bytes: the next character would pass 31
    EXPECT_STREQ(reinterpret_cast<const char*>(n + CHR::OFF_ANCESTRY + ANCESTRY::SIZE + ANCESTRY::OFF_NAME), "テスト");
    // X's entries 0 to 2 move up by 3 and its entries 3 to 11 by 9. Y's move up by 6 and by 18, so
    // the two parents' ranges lie side by side without overlapping.
    const uint32_t from_x[] = {3, 4, 5, 12, 20}, x_entry[] = {0, 1, 2, 3, 11};
    for (uint32_t i = 0; i < 5; i++) EXPECT_EQ(kind_at(from_x[i]), 100 + x_entry[i]);
    const uint32_t from_y[] = {6, 8, 21, 29}, y_entry[] = {0, 2, 3, 11};
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(kind_at(from_y[i]), 200 + y_entry[i]);
    for (uint32_t e : {2u, 9u, 11u, 30u, 38u}) EXPECT_EQ(kind_at(e), 0) << e;
    EXPECT_GT(i64(n, CHR::OFF_FINAL), 0); // recomputed

    // Young parents: level 1 and 2 give 1; generation 1 bounds the random growth at 4 whatever the parents had.
    world_clear();
    uint8_t* a = parent(600, 0);
    uint8_t* b = parent(601, 1);
    for (uint32_t i : {10u, 15u, 16u}) plat::wr_i64(a, CHR::OFF_GROWTH + 8 * i, 100);
    // The growth of these slots has a random part, so the bound is checked over twenty draws.
    for (int draw = 0; draw < 20; draw++) {
        haigo_make(605, id_of(a), id_of(b), n);
        EXPECT_EQ(i64(n, CHR::OFF_LEVEL), 1);
        EXPECT_EQ(i64(n, CHR::OFF_GENERATION), 1);
        for (uint32_t i : {10u, 15u, 16u}) EXPECT_EQ(i64(n, CHR::OFF_GROWTH + 8 * i), 4);
    }
    plat::wr_i64(a, CHR::OFF_GROWTH + 80, 0);
    for (int draw = 0; draw < 20; draw++) {
        haigo_make(605, id_of(a), id_of(b), n);
        EXPECT_LE(i64(n, CHR::OFF_GROWTH + 80), 3);
    }
}

TEST_F(Haigo, SpecialSixChildrenTakeLittleHp) {
    uint8_t* x = parent(600);
    uint8_t* y = parent(902);
    plat::wr_i64(x, CHR::OFF_BASE, 1000);
    plat::wr_i64(y, CHR::OFF_BASE, 30);
    static uint8_t n[CHR::SIZE];
    // The child's kind decides the rule: X's 1000 counts as 1000 / 200 = 5, which gives (5 + 30) /
    // 4 = 8 instead of the 257 that a plain quarter of 1030 would give.
    haigo_make(902, id_of(x), id_of(y), n);
    EXPECT_EQ(i64(n, CHR::OFF_GROWTH), (1000 / 200 + 30) / 4);
}

TEST_F(Haigo, AddingToTheSpecialSkillList) {
    uint8_t* u = parent(600);
    auto list = [&]() {
        std::vector<int32_t> v;
        for (uint32_t e = 0; e < CHR::SPECIAL_SKILLS; e++)
            v.push_back(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * e));
        return v;
    };
    // The return value tells what happened to the list: 1 for a skill put into a free slot, 2 for
    // one that pushed another out of the full first five, and 0 where the number of listed skills
    // stays the same, which includes a replacement within the same row.
    EXPECT_EQ(chr_skill_add(u, 989), 1);
    EXPECT_EQ(chr_skill_add(u, 855), 1);
    EXPECT_EQ(chr_skill_add(u, 988), 0); // row 1 replaces 989
    EXPECT_EQ(list()[0], 988);
    EXPECT_EQ(chr_skill_add(u, 988), 0); // already there
    EXPECT_EQ(chr_skill_add(u, 952), 0);
    EXPECT_EQ(chr_skill_add(u, 1055), 0);
    EXPECT_EQ(chr_skill_add(u, 37), 0); // not listed, seen all the same
    EXPECT_EQ(sys_para[SP::OFF_SKILL_SEEN + 37], 1);
    EXPECT_EQ(list(), (std::vector<int32_t>{988, 855, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (int32_t id : {856, 857, 858}) EXPECT_EQ(chr_skill_add(u, id), 1);
    // The first five full: one of them is replaced, whatever room the other eleven have.
    EXPECT_EQ(chr_skill_add(u, 900), 2);
    std::vector<int32_t> after = list();
    // Which of the five is replaced is left open, so the skill is counted among them instead of
    // being looked for in one slot.
    EXPECT_EQ(std::count(after.begin(), after.begin() + 5, 900), 1);
    EXPECT_EQ(std::count(after.begin() + 5, after.end(), 0), 11);

    // The index is the row times 16 plus the column, so 988 lies in row 1 at column 6, and -1
    // stands for a skill in no row.
    EXPECT_EQ(skill_group_index(1474), 0);
    EXPECT_EQ(skill_group_index(988), 16 + 6);
    EXPECT_EQ(skill_group_index(962), 30 * 16 + 1);
    EXPECT_EQ(skill_group_index(5), -1);
}

} // namespace
