// Making treasure maps: reward maps at a level, the limit per kind, the rank ladder, demon-king and special maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "quest/tizu_create.hpp"
#include "tizu_world.hpp"

namespace {

using namespace tizu_test;

// Holds two checks on a map record that the tests share. The tests make a map, mostly get its id
// back and look the record up with tizu_find(), then read the fields at their offsets; an id of 0
// means that no map was made.
class TizuCreate : public World {
protected:
    static int32_t chance_sum(const uint8_t* r) {
        int32_t sum = 0;
        for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) sum += r[TIZU::class_chance(k)];
        return sum;
    }
    // Reads three signed bytes from off on. They must rise strictly, which also rules out
    // duplicates: 2, 5, 9 passes and 5, 5, 7 fails at the first comparison.
    static void expect_stats_from(const uint8_t* r, uint32_t off, std::set<int32_t> allowed) {
        const int8_t a = int8_t(r[off]), b = int8_t(r[off + 1]), c = int8_t(r[off + 2]);
        EXPECT_LT(a, b);
        EXPECT_LT(b, c);
        for (int8_t s : {a, b, c}) EXPECT_TRUE(allowed.count(s)) << int(s);
    }
};

TEST_F(TizuCreate, HundredRewardMapsAtLevelOneThenRefused) {
    std::set<int32_t> ids, groups;
    for (int i = 0; i < 100; i++) {
        const int32_t id = tizu_create_reward();
        ASSERT_NE(id, 0) << "map " << i;
        EXPECT_TRUE(ids.insert(id).second);
        const uint8_t* r = tizu_find(id);
        const int32_t stage = plat::rd_u16(r, TIZU::OFF_STAGE);
        EXPECT_GE(stage, 1);
        EXPECT_LE(stage, 62); // 2 x level + 60
        EXPECT_EQ(sys_para[SP::OFF_STAGES_USED + stage], 1);
        const int32_t group = plat::rd_u16(r, TIZU::OFF_GROUP);
        EXPECT_GE(group, 301);
        EXPECT_LE(group, 304);
        groups.insert(group);
        // Group 303, for example, has kind 603 in the first enemy slot.
        EXPECT_EQ(plat::rd_u16(r, TIZU::enemy(0)), group + 300); // the group's first kind
        EXPECT_EQ(plat::rd_i64(r, TIZU::OFF_PLUS), 0);
        EXPECT_EQ(tizu_rec_kind(r), 0);
        EXPECT_EQ(tizu_rec_stars(r), 0);
        EXPECT_EQ(r[TIZU::OFF_FLAGS], TIZU::F_NEW);
        EXPECT_EQ(r[TIZU::OFF_TURN_LIMIT], 20);
        EXPECT_EQ(r[TIZU::OFF_PARTY_MAX], 10);
        EXPECT_GE(r[TIZU::OFF_PREFIX], 1); // name level 1: rows 1..5 of both tables
        EXPECT_LE(r[TIZU::OFF_PREFIX], 5);
        EXPECT_GE(r[TIZU::OFF_MIDDLE], 1);
        EXPECT_LE(r[TIZU::OFF_MIDDLE], 5);
        // The terrain value without its last digit follows from the stage: stage 62 gives 1 + 62 %
        // 21 = 21, so the value lies in 210 to 219, and stage 21 gives 10 to 19.
        EXPECT_EQ(r[TIZU::OFF_TERRAIN] / 10, 1 + stage % 21);
        EXPECT_EQ(chance_sum(r), 100);
        for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) EXPECT_LE(r[TIZU::class_rank(k)], 1); // rank 1
        EXPECT_EQ(plat::rd_u16(r, TIZU::prize_chance(0)), 100);
        EXPECT_EQ(plat::rd_u16(r, TIZU::prize_item(0)), kMaterial + 1);
        expect_stats_from(r, TIZU::OFF_HAKEN_STATS, {2, 3, 4, 5, 6, 7, 8, 9});
        expect_stats_from(r, TIZU::OFF_TANSAKU_STATS, {2, 3, 4, 5, 6, 7, 8, 9});
    }
    EXPECT_EQ(groups.size(), 4u);
    EXPECT_EQ(tizu_count_normal(), 100);
    // A refusal is an id of 0, and it may not leave a record behind.
    EXPECT_EQ(tizu_create_reward(), 0);
    EXPECT_EQ(tizu_count(), 100);
    // A map-making field item is not held back by the limit.
    tizu_limit_off = 1;
    EXPECT_NE(tizu_create_reward(), 0);
}

TEST_F(TizuCreate, RankLadder) {
    // Neighbouring levels show where a new rank starts: 7 and 8, 31 and 32, 100 and 101, 200 and
    // 201, 300 and 301. A level below 1 still gives rank 1, and one far above 301 stays at 15.
    const std::pair<int64_t, int32_t> cases[] = {{1, 1},    {7, 1},    {8, 2},    {12, 3},   {31, 6},
                                                 {32, 7},   {100, 12}, {101, 13}, {200, 13}, {201, 14},
                                                 {300, 14}, {301, 15}, {-5, 1},   {1000, 15}};
    for (auto [level, rank] : cases) EXPECT_EQ(tizu_level_rank(level), rank) << level;
}

TEST_F(TizuCreate, PlusValuesRaiseTheRankOfTreasureMaps) {
    tizu_limit_off = 1;
    // The highest class rank seen over many maps shows the rank they were made at.
    auto top_rank = [](int64_t plus, int32_t rank) {
        int32_t top = 0;
        // A single map need not reach its rank in any class, so forty are made. Each is removed
        // again, which keeps the block from filling up.
        for (int32_t n = 0; n < 40; n++) {
            uint8_t* m = tizu_create(0, 5, plus, 301, rank, 0);
            for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) top = std::max<int32_t>(top, m[TIZU::class_rank(k)]);
            EXPECT_EQ(chance_sum(m), 100);
            tizu_remove(m);
        }
        return top;
    };
    // A plus of 19 changes nothing, 20 adds one rank and 100 adds two; from rank 14 the two would
    // give 16, which is cut to 15.
    EXPECT_EQ(top_rank(0, 12), 12);
    EXPECT_EQ(top_rank(19, 12), 12);
    EXPECT_EQ(top_rank(20, 12), 13);
    EXPECT_EQ(top_rank(100, 12), 14);
    EXPECT_EQ(top_rank(100, 14), 15); // 15 at most
    EXPECT_EQ(top_rank(0, 3), 3);
}

TEST_F(TizuCreate, FirstDemonKingMapOfChapterThree) {
    plat::wr_i32(sys_para, SP::OFF_CHAPTER, 3);
    // High enough for the demon-king stages: 2 x 100 + 60 = 260 lies above 201.
    set_level(100);
    const uint8_t* r = tizu_find(tizu_create_maou());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(plat::rd_u16(r, TIZU::OFF_GROUP), 433);
    EXPECT_EQ(sys_para[SP::OFF_GROUPS_USED + 433], 1);
    EXPECT_EQ(r[TIZU::OFF_PREFIX], 39);
    EXPECT_EQ(tizu_rec_kind(r), 1);
    EXPECT_EQ(r[TIZU::OFF_TURN_LIMIT], 50);
    EXPECT_EQ(plat::rd_u16(r, TIZU::special(0)), 1102);
    EXPECT_EQ(plat::rd_u16(r, TIZU::enemy(0)), 0);
    const int32_t stage = plat::rd_u16(r, TIZU::OFF_STAGE);
    EXPECT_GE(stage, 201);
    EXPECT_LE(stage, 210);
    for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) {
        EXPECT_GE(r[TIZU::class_rank(k)], 13);
        EXPECT_LE(r[TIZU::class_rank(k)], 15);
    }
    EXPECT_EQ(chance_sum(r), 100);

    // Later demon-king maps take the groups not used yet; from 451 on they drop rare items and materials only.
    std::set<int32_t> groups{433};
    // The set already holds 433 and refuses a group that comes twice, so 23 more maps have to
    // bring 23 new groups.
    for (int i = 0; i < 23; i++) {
        const uint8_t* m = tizu_find(tizu_create_maou());
        ASSERT_NE(m, nullptr);
        const int32_t g = plat::rd_u16(m, TIZU::OFF_GROUP);
        EXPECT_TRUE(groups.insert(g).second) << g;
        // The names run in two stretches: group 433 gives 433 - 394 = 39, group 451 gives 451 -
        // 404 = 47.
        EXPECT_EQ(m[TIZU::OFF_PREFIX], g < 450 ? g - 394 : g - 404);
        if (g >= 451) {
            EXPECT_EQ(m[TIZU::class_chance(TIZU::CLASS_MATERIAL)], 25);
            EXPECT_EQ(m[TIZU::class_rank(TIZU::CLASS_MATERIAL)], 16);
            EXPECT_EQ(m[TIZU::class_chance(TIZU::CLASS_RARE)], 75);
        }
    }
    EXPECT_EQ(groups.size(), 24u);
}

TEST_F(TizuCreate, DemonKingStagesNeedTheLevel) {
    set_level(20); // 2 x 20 + 60 is below 201
    // With no demon-king stage within reach the pick falls back to 201 and must not mark it as
    // used.
    EXPECT_EQ(tizu_pick_stage_maou(20), 201);
    EXPECT_EQ(sys_para[SP::OFF_STAGES_USED + 201], 0);
}

// The argument selects a fixed recipe of name, stage, enemies and drops; a number without one,
// such as 7, makes no map and gives 0.
TEST_F(TizuCreate, SpecialMaps) {
    const uint8_t* nest = tizu_find(tizu_create_special(0));
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(nest[TIZU::OFF_PREFIX], 27);
    EXPECT_EQ(nest[TIZU::OFF_MIDDLE], 0);
    EXPECT_EQ(plat::rd_u16(nest, TIZU::OFF_STAGE), 1);
    EXPECT_EQ(nest[TIZU::OFF_TURN_LIMIT], 10);
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(plat::rd_u16(nest, TIZU::enemy(i)), 902);
    EXPECT_EQ(plat::rd_u16(nest, TIZU::special(0)), 902);
    EXPECT_EQ(nest[TIZU::class_chance(TIZU::CLASS_WEAPON)], 0);
    EXPECT_EQ(nest[TIZU::class_rank(TIZU::CLASS_MATERIAL)], 4);
    EXPECT_EQ(nest[TIZU::class_chance(TIZU::CLASS_MATERIAL)], 75);
    EXPECT_EQ(nest[TIZU::class_chance(TIZU::CLASS_RARE)], 25);

    const uint8_t* mixed = tizu_find(tizu_create_special(4)); // prefix 31
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed[TIZU::OFF_TURN_LIMIT], 5);
    const uint16_t want[4] = {902, 987, 987, 1105};
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(plat::rd_u16(mixed, TIZU::enemy(i)), want[i]);
    EXPECT_EQ(plat::rd_u16(mixed, TIZU::special(0)), 1105);

    // This one comes out as kind 1, a demon-king map, although the maker of special maps built it.
    const uint8_t* war = tizu_find(tizu_create_special(13));
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(tizu_rec_kind(war), 1);
    EXPECT_EQ(war[TIZU::OFF_PREFIX], 36);
    EXPECT_EQ(plat::rd_u16(war, TIZU::OFF_STAGE), 207);
    EXPECT_EQ(war[TIZU::class_rank(TIZU::CLASS_MATERIAL)], 16);
    EXPECT_EQ(war[TIZU::class_chance(TIZU::CLASS_MATERIAL)], 100);
    EXPECT_EQ(plat::rd_u16(war, TIZU::special(0)), 902); // group 271's first value stays

    const uint8_t* chaos = tizu_find(tizu_create_special(10));
    ASSERT_NE(chaos, nullptr);
    EXPECT_EQ(plat::rd_u16(chaos, TIZU::special(0)), 1174);
    EXPECT_EQ(plat::rd_u16(chaos, TIZU::OFF_STAGE), 221);

    EXPECT_EQ(tizu_create_special(7), 0);
}

TEST_F(TizuCreate, FieldItemsMakeMapsPastTheLimit) {
    for (int i = 0; i < 100; i++) ASSERT_NE(tizu_create_reward(), 0);
    const uint8_t* r = tizu_find(item_use_field(2337));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(tizu_rec_kind(r), 0);
    // The switch that lifts the limit may not stay on after the item is used, or later reward maps
    // would pass the limit as well.
    EXPECT_EQ(tizu_limit_off, 0u);
    const uint8_t* war = tizu_find(item_use_field(2355));
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war[TIZU::OFF_PREFIX], 36);
    // 100 from the loop and one from item 2337; the other item's map is of the demon-king kind and
    // is not in this count.
    EXPECT_EQ(tizu_count_normal(), 101);
}

// With every ordinary group used, the pick falls back to a random one and marks nothing more.
TEST_F(TizuCreate, GroupPickWhenAllAreUsed) {
    // Group 399 stays unmarked: the pick may return it, but its mark has to be 0 still after fifty
    // tries.
    for (int32_t g = 301; g <= 398; g++) sys_para[SP::OFF_GROUPS_USED + g] = 1;
    set_level(50);
    for (int i = 0; i < 50; i++) {
        const int32_t g = tizu_pick_group(50);
        EXPECT_GE(g, 301);
        EXPECT_LE(g, 399);
    }
    EXPECT_EQ(sys_para[SP::OFF_GROUPS_USED + 399], 0);
}

} // namespace
