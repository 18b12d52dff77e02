// Fusion of two maps.
#include <gtest/gtest.h>

#include <initializer_list>

#include "quest/tizu_merge.hpp"
#include "tizu_world.hpp"

namespace {

using namespace tizu_test;

class TizuMerge : public World {
protected:
    uint8_t* map_with(int32_t kind, int32_t stars, std::initializer_list<uint16_t> enemies,
                      std::initializer_list<uint16_t> specials = {}) {
        uint8_t* r = blank_map(kind, stars);
        uint32_t i = 0;
        for (uint16_t e : enemies) plat::wr_u16(r, TIZU::enemy(i++), e);
        i = 0;
        for (uint16_t s : specials) plat::wr_u16(r, TIZU::special(i++), s);
        plat::wr_u16(r, TIZU::OFF_STAGE, 40);
        r[TIZU::OFF_PREFIX] = 2;
        r[TIZU::OFF_MIDDLE] = 3;
        r[TIZU::OFF_TURN_LIMIT] = 20;
        r[TIZU::OFF_PARTY_MAX] = 10;
        for (uint32_t k = 0; k < 5; k++) r[TIZU::class_rank(k)] = 3, r[TIZU::class_chance(k)] = 20;
        return r;
    }
    static uint16_t enemy(const uint8_t* r, uint32_t i) { return plat::rd_u16(r, TIZU::enemy(i)); }
    uint8_t out[TIZU::SIZE] = {};
};

TEST_F(TizuMerge, FourKind902MakeTheNestOfTheFirstMetal) {
    uint8_t* a = map_with(0, 1, {902, 700, 902});
    plat::wr_i64(a, TIZU::OFF_PLUS, 5);
    uint8_t* b = map_with(0, 0, {701, 902}, {902});
    plat::wr_i64(b, TIZU::OFF_PLUS, 8);
    const int32_t keep = id_of(map_with(0, 0, {700}));
    const int32_t ia = id_of(a), ib = id_of(b);

    const int32_t id = tizu_merge(ia, ib);
    ASSERT_NE(id, 0);
    EXPECT_EQ(id, ia); // the lowest id free once A and B are gone
    EXPECT_EQ(tizu_find(ib), nullptr);
    EXPECT_NE(tizu_find(keep), nullptr);
    EXPECT_EQ(tizu_count(), 2);

    const uint8_t* r = tizu_find(id);
    EXPECT_EQ(r[TIZU::OFF_PREFIX], 27);
    EXPECT_EQ(tizu_rec_kind(r), 0);
    EXPECT_EQ(tizu_rec_stars(r), 0);
    EXPECT_EQ(r[TIZU::OFF_PARTY_MAX], 10);
    EXPECT_EQ(r[TIZU::OFF_TURN_LIMIT], 10);
    EXPECT_EQ(plat::rd_u16(r, TIZU::OFF_STAGE), 1);
    EXPECT_EQ(plat::rd_i64(r, TIZU::OFF_PLUS), 13);
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(enemy(r, i), 902);
    EXPECT_EQ(enemy(r, 4), 0);
    EXPECT_EQ(plat::rd_u16(r, TIZU::special(0)), 902);
    EXPECT_EQ(r[TIZU::class_rank(TIZU::CLASS_MATERIAL)], 4);
    EXPECT_EQ(r[TIZU::class_chance(TIZU::CLASS_MATERIAL)], 75);
    EXPECT_EQ(r[TIZU::class_chance(TIZU::CLASS_RARE)], 25);
    EXPECT_EQ(r[TIZU::class_chance(TIZU::CLASS_WEAPON)], 0);
    EXPECT_TRUE(r[TIZU::OFF_FLAGS] & TIZU::F_NEW);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_FUSIONS), 1);
    EXPECT_EQ(tizu_limit_off, 0u);
}

struct StarCase {
    int32_t a, b, stars, party, slots;
};

TEST_F(TizuMerge, StarsPartyAndSlots) {
    const StarCase cases[] = {{0, 0, 1, 8, 6}, {2, 1, 2, 6, 8}, {2, 2, 3, 4, 8}, {3, 3, 3, 4, 8}, {1, 3, 2, 6, 8}};
    for (const StarCase& c : cases) {
        const int32_t a = id_of(map_with(0, c.a, {}));
        const int32_t b = id_of(map_with(0, c.b, {701, 702, 703, 704, 705, 706}));
        tizu_merge_calc(a, b, out);
        EXPECT_EQ(tizu_rec_stars(out), c.stars) << c.a << "+" << c.b;
        EXPECT_EQ(out[TIZU::OFF_PARTY_MAX], c.party);
        // B's kinds go into the last empty slot of the first n, so with room they come in reverse order.
        if (c.slots == 6) {
            for (uint32_t i = 0; i < 6; i++) EXPECT_EQ(enemy(out, i), 706 - i);
            EXPECT_EQ(enemy(out, 6), 0);
            EXPECT_EQ(enemy(out, 7), 0);
        } else {
            for (uint32_t i = 0; i < 6; i++) EXPECT_EQ(enemy(out, i + 2), 706 - i);
            EXPECT_EQ(enemy(out, 0), 0);
        }
        tizu_remove(tizu_find(a));
        tizu_remove(tizu_find(b));
    }
}

TEST_F(TizuMerge, PlusValuesAddUpToTheirCeiling) {
    const std::tuple<int64_t, int64_t, int64_t> cases[] = {
        {60'000'000, 50'000'000, 99'999'999}, {0, 0, 1}, {3, 4, 7}, {99'999'999, 0, 99'999'999}};
    for (auto [pa, pb, sum] : cases) {
        uint8_t* a = map_with(0, 0, {});
        plat::wr_i64(a, TIZU::OFF_PLUS, pa);
        uint8_t* b = map_with(0, 0, {});
        plat::wr_i64(b, TIZU::OFF_PLUS, pb);
        tizu_merge_calc(id_of(a), id_of(b), out);
        EXPECT_EQ(plat::rd_i64(out, TIZU::OFF_PLUS), sum);
    }
}

TEST_F(TizuMerge, ItemMiddlesAndDropClasses) {
    // Two weapon maps narrow down to one weapon kind by the plus value.
    uint8_t* a = map_with(0, 0, {});
    uint8_t* b = map_with(0, 0, {});
    a[TIZU::OFF_MIDDLE] = b[TIZU::OFF_MIDDLE] = 17;
    plat::wr_i64(a, TIZU::OFF_PLUS, 13);
    tizu_merge_calc(id_of(a), id_of(b), out);
    EXPECT_EQ(out[TIZU::OFF_MIDDLE], 23);

    // A class holding 55 or more of the two maps' shares takes all of it.
    b[TIZU::OFF_MIDDLE] = 3;
    a[TIZU::class_chance(2)] = 40;
    b[TIZU::class_chance(2)] = 15;
    tizu_merge_calc(id_of(a), id_of(b), out);
    EXPECT_EQ(out[TIZU::OFF_MIDDLE], 19);
    EXPECT_EQ(out[TIZU::class_chance(2)], 100);
    EXPECT_EQ(out[TIZU::class_chance(0)], 0);
    b[TIZU::class_chance(2)] = 14;
    tizu_merge_calc(id_of(a), id_of(b), out);
    EXPECT_EQ(out[TIZU::OFF_MIDDLE], 17); // A's middle stays
    EXPECT_EQ(out[TIZU::class_chance(2)], 40);
}

TEST_F(TizuMerge, DemonKingMaps) {
    uint8_t* maou = map_with(1, 1, {}, {1156});
    maou[TIZU::OFF_PREFIX] = 47;
    uint8_t* treasure = map_with(0, 2, {701, 702}, {703});
    treasure[TIZU::class_rank(4)] = 15;
    treasure[TIZU::class_rank(3)] = 0;

    // A demon-king map takes nothing from a treasure map.
    tizu_merge_calc(id_of(maou), id_of(treasure), out);
    EXPECT_EQ(tizu_rec_stars(out), 1);
    EXPECT_EQ(enemy(out, 0), 0);
    EXPECT_EQ(enemy(out, 7), 0);
    EXPECT_EQ(plat::rd_u16(out, TIZU::special(3)), 0);
    EXPECT_EQ(out[TIZU::OFF_PREFIX], 47);
    EXPECT_EQ(out[TIZU::class_chance(3)], 50);
    EXPECT_EQ(out[TIZU::class_chance(4)], 50);

    // A treasure map taking a demon-king map: one rank more in every class, the boss made a travelling kind.
    tizu_merge_calc(id_of(treasure), id_of(maou), out);
    EXPECT_EQ(tizu_rec_stars(out), 2);
    EXPECT_EQ(plat::rd_u16(out, TIZU::special(3)), 1105);
    const uint8_t ranks[5] = {4, 4, 4, 0, 15};
    for (uint32_t k = 0; k < 5; k++) EXPECT_EQ(out[TIZU::class_rank(k)], ranks[k]);
}

TEST_F(TizuMerge, BossSetsMakeTheSpecialDemonKingMaps) {
    // The same boss (index 10) in both maps.
    uint8_t* a = map_with(1, 0, {}, {1171});
    uint8_t* b = map_with(1, 0, {}, {1171, 1174});
    a[TIZU::OFF_PREFIX] = b[TIZU::OFF_PREFIX] = 40;
    tizu_merge_calc(id_of(a), id_of(b), out);
    EXPECT_EQ(out[TIZU::OFF_PREFIX], 34);
    EXPECT_EQ(plat::rd_u16(out, TIZU::special(2)), 1105); // a boss bound to its own map does not move
    EXPECT_EQ(plat::rd_u16(out, TIZU::special(3)), 1171);

    // Bosses 9 and 13, one in each map.
    uint8_t* c = map_with(1, 0, {}, {1172});
    uint8_t* d = map_with(1, 0, {}, {1173});
    tizu_merge_calc(id_of(c), id_of(d), out);
    EXPECT_EQ(out[TIZU::OFF_PREFIX], 35);

    // Six different bosses among the first twelve.
    uint8_t* e = map_with(1, 0, {}, {1156, 1157, 1158});
    uint8_t* f = map_with(1, 0, {}, {1160, 1161, 1162});
    const int32_t ie = id_of(e), iff = id_of(f);
    tizu_merge_calc(ie, iff, out);
    EXPECT_EQ(out[TIZU::OFF_PREFIX], 36);
    // The stored fusion is the special map itself, with the plus value of the two.
    const int32_t id = tizu_merge(ie, iff);
    const uint8_t* r = tizu_find(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r[TIZU::OFF_PREFIX], 36);
    EXPECT_EQ(plat::rd_u16(r, TIZU::OFF_STAGE), 207);
    EXPECT_EQ(plat::rd_i64(r, TIZU::OFF_PLUS), 1);
}

TEST_F(TizuMerge, MetalMixes) {
    // Three metal kinds and four in all make the all-metal map, with a fresh middle and terrain.
    const int32_t a = id_of(map_with(0, 0, {902, 700, 987}, {701}));
    const int32_t b = id_of(map_with(0, 0, {1105, 1105}));
    tizu_merge_preview(a, b, out);
    EXPECT_EQ(out[TIZU::OFF_PREFIX], 23);
    EXPECT_EQ(out[TIZU::OFF_TURN_LIMIT], 10);
    for (uint32_t i = 0; i < 8; i++) EXPECT_TRUE(enemy(out, i) == 0 || enemy(out, i) >= 902) << enemy(out, i);
    EXPECT_EQ(plat::rd_u16(out, TIZU::special(0)), 1105);
    EXPECT_EQ(plat::rd_u16(out, TIZU::special(3)), 0);
    EXPECT_LE(out[TIZU::OFF_MIDDLE], 5);
    EXPECT_EQ(out[TIZU::OFF_TERRAIN] / 10, 1 + 40 % 21);

    // Two metal kinds, four in all: the last rule that holds names the mixed area.
    const int32_t c = id_of(map_with(0, 0, {902, 987}));
    const int32_t d = id_of(map_with(0, 0, {987, 987}));
    tizu_merge_calc(c, d, out);
    EXPECT_EQ(out[TIZU::OFF_PREFIX], 32);
    EXPECT_EQ(out[TIZU::OFF_TURN_LIMIT], 5);

    // Not on the hard difficulties.
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    tizu_merge_calc(c, d, out);
    EXPECT_EQ(out[TIZU::OFF_PREFIX], 2);
    EXPECT_EQ(out[TIZU::OFF_TURN_LIMIT], 20);
}

TEST_F(TizuMerge, MissingMapsMakeNothing) {
    const int32_t a = id_of(map_with(0, 0, {700}));
    std::fill(out, out + TIZU::SIZE, 0xEE);
    tizu_merge_calc(a, 999, out);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(tizu_merge(a, 999), 0);
    EXPECT_NE(tizu_find(a), nullptr);
}

} // namespace
