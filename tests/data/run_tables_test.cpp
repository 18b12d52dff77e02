// The run tables of the generated floors: common kinds by level block, rare kinds, and the chapter picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/run_tables.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "shell/common/random.hpp"

namespace {

int32_t field(int32_t record, int32_t f) {
    return plat::rd_i32(sys_para, SP::OFF_FLOOR_KINDS + 20 * record + 4 * f);
}
std::vector<int32_t> chapter_picks() {
    return {field(25, 4), field(50, 4), field(75, 4)};
}

class RunTables : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        // Records 1-100 and 101-200: three common kinds each; 240-269: two rare kinds each (record 245's first is
        // also a chapter pick, record 250's second is empty); 281: the first chapter's picks.
        for (int32_t r = 1; r <= 200; r++) pick(r, {int16_t(r), int16_t(300 + r), int16_t(600 + r)});
        for (int32_t j = 0; j < 30; j++) pick(240 + j, {int16_t(1000 + j), int16_t(j == 10 ? 0 : 1100 + j)});
        pick(245, {902, 1105});
        pick(281, {901, 902, 903});
        md.bind();
        plat::wr_i32(sys_para, SP::OFF_CHAPTER, 1);
    }
    void pick(int32_t r, std::initializer_list<int16_t> values) {
        int32_t n = 0;
        for (int16_t v : values) plat::wr_u16(md.record(para::TBL_PICK, r), PICK::OFF_VALUES + 2 * n++, uint16_t(v));
    }
    void build(int64_t level) {
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, level);
        run_tables_build();
    }
    // The rare kinds placed, by record.
    static std::map<int32_t, int32_t> rares() {
        std::map<int32_t, int32_t> out;
        for (int32_t r = 0; r < 128; r++)
            if (field(r, 3)) out[r] = field(r, 3);
        return out;
    }

    MasterData md;
    RandomScript random; // the game's generator from its starting state
};

TEST_F(RunTables, LowLevelsTakeTheFirstBlockInPlace) {
    plat::wr_i32(sys_para, SP::OFF_FLOOR_KINDS + 20 * 127, 5); // cleared first
    build(100);
    for (int32_t k = 1; k <= 100; k++)
        for (int32_t f = 0; f < 3; f++) ASSERT_EQ(field(k, f), pick20_value(k, f)) << k;
    EXPECT_EQ(chapter_picks(), (std::vector<int32_t>{901, 902, 903}));
    EXPECT_TRUE(rares().empty());
    EXPECT_EQ(field(127, 0), 0);
    EXPECT_EQ(rnd_state.n, 0); // no draws
}

TEST_F(RunTables, AtLevelOneHundredFiftyTheSecondBlockIsShuffledWithoutRares) {
    build(150);
    // Fields are swapped only with the same field of another record: each column keeps its kinds.
    for (int32_t f = 0; f < 3; f++) {
        std::multiset<int32_t> got, want;
        for (int32_t k = 1; k <= 100; k++) got.insert(field(k, f)), want.insert(pick20_value(100 + k, f));
        EXPECT_EQ(got, want) << f;
    }
    int32_t moved = 0;
    for (int32_t k = 1; k <= 100; k++) moved += field(k, 0) != pick20_value(100 + k, 0);
    EXPECT_GT(moved, 0);
    EXPECT_EQ(rnd_state.n, 2 * 100 * 2); // two passes of a field and a record each
    EXPECT_TRUE(rares().empty());
}

TEST_F(RunTables, RareKindsByLevel) {
    // From 201 the first rare of each record, once each, on every fifth record.
    build(250);
    std::map<int32_t, int32_t> placed = rares();
    EXPECT_EQ(placed.size(), 19u);
    for (const auto& [record, kind] : placed) {
        EXPECT_EQ(record % 5, 0) << record;
        EXPECT_TRUE(kind >= 1000 && kind < 1030) << kind;
    }
    // From 401 every rare that is left finds a record, and no kind is placed twice; a chapter pick is no rare.
    build(450);
    placed = rares();
    std::set<int32_t> kinds;
    for (const auto& [record, kind] : placed) {
        EXPECT_TRUE(record >= 1 && record <= 99) << record;
        kinds.insert(kind);
    }
    EXPECT_EQ(kinds.size(), placed.size());
    EXPECT_EQ(placed.size(), 30u + 29u - 1u); // 59 rare values, the chapter pick 902 left out
    EXPECT_FALSE(kinds.count(902));
    for (int32_t r = 5; r <= 95; r += 5) EXPECT_TRUE(placed.count(r)) << r;
}

TEST_F(RunTables, LateChaptersTakeThreeDifferentRareKinds) {
    for (int32_t j = 0; j < 30; j++) pick(240 + j, {0, 0});
    pick(241, {1201, 0});
    pick(260, {1202, 1203});
    pick(262, {1201, 0}); // the same kind twice
    build(1001);
    std::vector<int32_t> got = chapter_picks();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int32_t>{1201, 1202, 1203}));
    EXPECT_TRUE(rares().empty()); // every rare is a chapter pick now

    // With fewer than three different kinds the chapter keeps its own picks (no endless redraw).
    pick(260, {1202, 0});
    build(1500);
    EXPECT_EQ(chapter_picks(), (std::vector<int32_t>{901, 902, 903}));
    pick(241, {0, 0}), pick(260, {0, 0}), pick(262, {0, 0});
    build(2000);
    EXPECT_EQ(chapter_picks(), (std::vector<int32_t>{901, 902, 903}));
}

TEST_F(RunTables, NothingBoundNothingBuilt) {
    sys_para = nullptr;
    run_tables_build();
    world_clear();
}

} // namespace
