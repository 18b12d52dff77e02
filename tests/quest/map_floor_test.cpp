// The generated floors: the ten plans, the chapters' records, and the floor strip of stages 445-454.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "data/units/chr_records.hpp"
#include "quest/map_cells.hpp"
#include "stage_world.hpp"

namespace {

using namespace stage_test;

class Floors : public StageWorld {};

int32_t segment(int32_t plan, int32_t k) {
    return static_cast<int16_t>(plat::rd_u16(map_floor_at(plan), FLOOR::OFF_SEGMENTS + 2 * k));
}
int32_t pattern_of(int32_t id) {
    return (id - 38) / 40;
}
int32_t position_of(int32_t id) {
    return (id - 38) % 40 / 8;
}
int32_t variant_of(int32_t id) {
    return (id - 38) % 8;
}
// A mark in the floors' kind table, which the run tables clear whenever a floor is reset.
void mark_kind_table() {
    plat::wr_i32(sys_para, SP::OFF_FLOOR_KINDS + 4 * (5 * 127 + 4), 7);
}
bool kind_table_rebuilt() {
    return plat::rd_i32(sys_para, SP::OFF_FLOOR_KINDS + 4 * (5 * 127 + 4)) == 0;
}
int32_t chapter_of(int32_t plan) {
    return plat::rd_i32(map_floor_at(plan), FLOOR::OFF_CHAPTER);
}

// The plans the home field's first build makes from the random generator's zero state.
constexpr int32_t kGoldenPlans[10][19] = {
    {86, 94, 102, 111, 43, 51, 55, 65, 70, 119, 129, 139, 143, 150, 158, 166, 175, 187, 190},
    {46, 54, 62, 76, 124, 126, 134, 148, 150, 118, 128, 136, 142, 150, 158, 166, 176, 184, 196},
    {166, 174, 182, 193, 163, 166, 178, 182, 190, 42, 52, 54, 62, 70, 39, 48, 59, 66, 74},
    {86, 94, 102, 110, 40, 46, 54, 67, 70, 123, 132, 134, 147, 151, 78, 87, 99, 102, 113},
    {86, 94, 102, 110, 38, 49, 60, 68, 72, 122, 130, 134, 142, 153, 44, 46, 54, 64, 71},
    {86, 94, 102, 114, 118, 131, 135, 146, 154, 158, 171, 174, 188, 190, 164, 167, 179, 182, 190},
    {166, 174, 182, 191, 41, 50, 56, 63, 73, 38, 46, 57, 62, 75, 78, 91, 100, 108, 110},
    {166, 174, 182, 192, 38, 47, 58, 62, 70, 118, 126, 140, 142, 150, 78, 88, 95, 105, 112},
    {86, 94, 102, 116, 82, 90, 97, 103, 115, 121, 126, 137, 145, 155, 158, 170, 174, 185, 195},
    {86, 94, 102, 110, 120, 126, 138, 142, 152, 118, 126, 134, 144, 150, 160, 166, 180, 183, 194},
};

TEST_F(Floors, TheHomeFieldFromTheZeroRandomStateGivesTheGoldenPlans) {
    plat::wr_i32(sys_para, SP::OFF_CHAPTER, 3);
    mark_kind_table();
    map_setup(kStageHomeField);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_FLOOR_PLANS_MADE), 1u);
    for (int32_t p = 0; p < 10; p++) {
        for (int32_t k = 0; k < 19; k++) ASSERT_EQ(segment(p, k), kGoldenPlans[p][k]) << p << " " << k;
        EXPECT_EQ(plat::rd_u16(map_floor_at(p), FLOOR::OFF_ANTECHAMBER), 198);
        EXPECT_EQ(plat::rd_u16(map_floor_at(p), FLOOR::OFF_BOSS_ROOM), 27);
    }
    // The chapter claimed the first record, and its floor was reset.
    EXPECT_EQ(chapter_of(0), 3);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FLOOR_CURRENT), 0);
    EXPECT_TRUE(kind_table_rebuilt());
}

TEST_F(Floors, PlansFollowTheSegmentRule) {
    for (int32_t round = 0; round < 20; round++) {
        for (int32_t i = 0; i < round; i++) rnd_get();
        map_dungeon_plan();
        for (int32_t p = 0; p < 10; p++) {
            std::map<int32_t, int32_t> columns_of_pattern;
            for (int32_t k = 0; k < 19; k++) {
                const int32_t id = segment(p, k);
                // Segments run through the positions 1-4, then 0-4 three times, one pattern per run.
                const int32_t position = k < 4 ? k + 1 : (k - 4) % 5;
                ASSERT_EQ(position_of(id), position) << p << " " << k;
                ASSERT_LE(variant_of(id), 6);
                ASSERT_GE(pattern_of(id), 0);
                ASSERT_LT(pattern_of(id), 4);
                if (k < 3) {
                    ASSERT_EQ(variant_of(id), 0) << p << " " << k;
                }
                if (position == 0 || k == 0) columns_of_pattern[pattern_of(id)]++;
                if (k > 0 && position != 0) {
                    ASSERT_EQ(pattern_of(id), pattern_of(segment(p, k - 1)));
                }
            }
            for (auto [pattern, n] : columns_of_pattern) EXPECT_LE(n, 2) << "plan " << p << " pattern " << pattern;
        }
    }
}

TEST_F(Floors, PickTakesFreeSlots) {
    std::memset(floor_pick_tbl, 0, sizeof(floor_pick_tbl));
    auto mark = [](int32_t pattern, int32_t position, int32_t slot) -> uint32_t& {
        return floor_pick_tbl[(pattern * 5 + position) * 16 + slot];
    };
    // In order: slots 0-3 as found, then slot 0 again for any later free slot.
    for (int32_t slot = 0; slot < 4; slot++) EXPECT_EQ(map_floor_pick(1, 2, 1), slot);
    EXPECT_EQ(map_floor_pick(1, 2, 1), 0);
    EXPECT_EQ(mark(1, 2, 4), 0u);
    // At random: a free slot is marked; with all ten taken the answer is 0 and nothing changes.
    for (int32_t i = 0; i < 6; i++) {
        const int32_t slot = map_floor_pick(2, 0, 0);
        EXPECT_EQ(mark(2, 0, slot), 1u);
    }
    for (int32_t slot = 0; slot < 10; slot++) mark(3, 4, slot) = 1;
    EXPECT_EQ(map_floor_pick(3, 4, 0), 0);
    EXPECT_EQ(map_floor_pick(3, 4, 1), 0);
    uint32_t marked = 0;
    for (int32_t slot = 0; slot < 16; slot++) marked += mark(3, 4, slot);
    EXPECT_EQ(marked, 10u);
    EXPECT_EQ(map_floor_pick(4, 0, 0), 0); // no such pattern
}

TEST_F(Floors, TheFloorStripWalksWithTheAdventureLevel) {
    const std::pair<int64_t, uint32_t> cases[] = {{1, 1}, {100, 100}, {101, 1}, {200, 100}, {0, 1}, {-5, 1}};
    for (auto [level, first] : cases) {
        set_level(level);
        map_setup(kStageHomeField + 3);
        EXPECT_EQ(plat::rd_u32(strip(), STRIP::OFF_FIRST_COLUMN), first) << level;
        EXPECT_EQ(plat::rd_i32(strip(), STRIP::OFF_STAGE), kStageHomeField + 3);
        EXPECT_EQ(plat::rd_u32(strip(), STRIP::OFF_FLOOR), 1u);
    }
    // Column 0 is the last column of segment 0; then five columns a segment, the antechamber and the boss room.
    const uint8_t* plan = map_floor_current();
    auto seg = [&](int32_t k) { return static_cast<int16_t>(plat::rd_u16(plan, 2 * k)); };
    auto column = [&](uint32_t c) {
        return std::make_pair(plat::rd_i32(strip(), STRIP::column_map(c)), plat::rd_i32(strip(), STRIP::column_col(c)));
    };
    using Col = std::pair<int32_t, int32_t>;
    EXPECT_EQ(column(0), Col(seg(0), 4));
    EXPECT_EQ(column(1), Col(seg(1), 0));
    EXPECT_EQ(column(90), Col(seg(18), 4));
    EXPECT_EQ(column(91), Col(198, 0));
    EXPECT_EQ(column(99), Col(198, 8));
    EXPECT_EQ(column(100), Col(27, 0));
    EXPECT_EQ(column(115), Col(27, 15));
    EXPECT_EQ(column(116), Col(0, 0));
    for (uint32_t c : {0u, 47u, 95u}) {
        const auto [map, col] = column(c);
        for (int32_t r = 0; r < 10; r++) EXPECT_EQ(strip_word(STRIP::OFF_ATTR, c, r), attr_of(map, col, r)) << c;
    }
    // At level 100 the grid starts at the boss room; its column 21 lies past the strip.
    set_level(100);
    map_setup(kStageHomeField);
    EXPECT_EQ(plat::rd_u32(strip(), STRIP::OFF_FIRST_COLUMN), 100u);
    EXPECT_EQ(map_cell_attr(0), strip_word(STRIP::OFF_ATTR, 100, 1));
    EXPECT_EQ(map_cell_attr(6 * 22 + 15), strip_word(STRIP::OFF_ATTR, 115, 7));
    EXPECT_EQ(map_cell_attr(6 * 22 + 21), 0u); // strip column 121 lies past the strip
    set_level(1);
    map_setup(kStageHomeField);
    EXPECT_EQ(map_cell_attr(6 * 22 + 21), strip_word(STRIP::OFF_ATTR, 22, 7));
}

TEST_F(Floors, AnEleventhChapterRemakesThePlansAndTakesRecordZero) {
    for (int32_t chapter = 1; chapter <= 10; chapter++) {
        plat::wr_i32(sys_para, SP::OFF_CHAPTER, chapter);
        map_floor_open();
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FLOOR_CURRENT), chapter - 1);
        EXPECT_EQ(chapter_of(chapter - 1), chapter);
    }
    const int32_t before = segment(0, 5);
    // Every record is taken: finding a floor for another chapter changes nothing.
    plat::wr_i32(sys_para, SP::OFF_CHAPTER, 11);
    map_floor_find();
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FLOOR_CURRENT), 9);
    EXPECT_EQ(segment(0, 5), before);
    // Opening one makes new plans, which free every record, and takes the first.
    mark_kind_table();
    map_floor_open();
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FLOOR_CURRENT), 0);
    EXPECT_EQ(chapter_of(0), 11);
    for (int32_t p = 1; p < 10; p++) EXPECT_EQ(chapter_of(p), 0) << p;
    EXPECT_TRUE(kind_table_rebuilt());
    // A chapter that owns a record finds it again.
    plat::wr_i32(sys_para, SP::OFF_CHAPTER, 11);
    plat::wr_i32(sys_para, SP::OFF_FLOOR_CURRENT, 4);
    map_floor_find();
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FLOOR_CURRENT), 0);
}

TEST_F(Floors, ClearCountsAndFirstCompanions) {
    plat::wr_i32(sys_para, SP::OFF_CHAPTER, 2);
    map_floor_clear_count();
    map_floor_clear_count();
    EXPECT_EQ(sys_para[SP::OFF_CHAPTER_FLOORS + 2], 2);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_FLOORS_CLEARED), 2u);
    sys_para[SP::OFF_CHAPTER_FLOORS + 2] = 255;
    map_floor_clear_count();
    EXPECT_EQ(sys_para[SP::OFF_CHAPTER_FLOORS + 2], 255); // kept, so the chapter's door stays used

    // The chapter's companions join once per save (kind 603 is not in this master data and makes nothing).
    map_floor_first_units();
    EXPECT_EQ(kind_pool_count(602), 1);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_FLOOR_COMPANIONS_MADE), 1u);
    map_floor_first_units();
    EXPECT_EQ(kind_pool_count(602), 1);
}

} // namespace
