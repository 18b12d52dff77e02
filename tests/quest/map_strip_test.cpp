// The stage strip: what map_setup lays out for ordinary stages, stage 228 and the generated floors, and what the
// battle rules read of it (attributes, passability, obstacle objects).
#include <gtest/gtest.h>

#include "data/chr_gfx.hpp"

#include "data/units/chr_records.hpp"
#include "gfx/sprite_pool.hpp"
#include "quest/map_cells.hpp"
#include "quest/map_kiri.hpp"
#include "stage_world.hpp"

namespace {

using namespace stage_test;

class StripBuild : public StageWorld {};

TEST_F(StripBuild, EachStripColumnShowsItsMapColumnWithItsAttributes) {
    struct Case {
        int32_t stage, map, columns;
    };
    for (Case c : {Case{1, 1, 16}, Case{30, 30, 5}, Case{31, 31, 9}, Case{22, 22, 16}}) {
        map_setup(c.stage);
        EXPECT_EQ(plat::rd_i32(strip(), STRIP::OFF_STAGE), c.stage);
        EXPECT_EQ(plat::rd_u32(strip(), STRIP::OFF_FLOOR), 0u);
        EXPECT_EQ(plat::rd_u32(strip(), STRIP::OFF_FIRST_COLUMN), 0u);
        for (int32_t col = 0; col < static_cast<int32_t>(STRIP::COLUMNS); col++) {
            const bool shown = col < c.columns;
            ASSERT_EQ(plat::rd_i32(strip(), STRIP::column_map(col)), shown ? c.map : 0) << c.stage << " " << col;
            ASSERT_EQ(plat::rd_i32(strip(), STRIP::column_col(col)), shown ? col : 0);
            for (int32_t row = 0; row < 10; row++)
                ASSERT_EQ(strip_word(STRIP::OFF_ATTR, col, row), shown ? attr_of(c.map, col, row) : 0u)
                    << c.stage << " " << col << " " << row;
        }
    }
    EXPECT_EQ(map_strip_active, 1);
    // A stage that does not exist shows nothing and leaves every cell open.
    map_setup(41);
    EXPECT_EQ(plat::rd_i32(strip(), STRIP::column_map(0)), 0);
    EXPECT_EQ(map_cell_attr(0), 0u);
}

TEST_F(StripBuild, GridCellsReadTheirStripCellAndOutsideCellsAnswerNone) {
    map_setup(1);
    EXPECT_EQ(map_cell_attr(0), attr_of(1, 0, 1));            // column 0, map row 1
    EXPECT_EQ(map_cell_attr(15), attr_of(1, 15, 1));          // the last map column
    EXPECT_EQ(map_cell_attr(6 * 22 + 15), attr_of(1, 15, 7)); // grid row 6 is map row 7
    EXPECT_EQ(map_cell_attr(8 * 22 + 3), attr_of(1, 3, 9));   // grid row 8, the last map row
    EXPECT_EQ(map_cell_attr(6 * 22 + 21), 0u);                // strip column 21 holds no map
    for (int32_t cell : {-1, -22, 9 * 22, 9 * 22 + 5, 100000}) EXPECT_EQ(map_cell_attr(cell), 0u) << cell;

    // Past strip column 119 nothing is read, whatever the first visible column says.
    plat::wr_u32(strip(), STRIP::OFF_FIRST_COLUMN, 110);
    plat::wr_u32(strip(), STRIP::cell(STRIP::OFF_ATTR, 119, 1), 3);
    EXPECT_EQ(map_cell_attr(9), 3u);
    EXPECT_EQ(map_cell_attr(10), 0u);
    plat::wr_u32(strip(), STRIP::OFF_FIRST_COLUMN, 0xFFFFFFF0u);
    EXPECT_EQ(map_cell_attr(20), 0u);
    EXPECT_FALSE(map_cell_has_object(20));
}

TEST_F(StripBuild, PassabilityByAttributeAndMovementClass) {
    // Rows: attribute 0-4; columns: movement class 0-3.
    const bool table[5][4] = {
        {true, true, true, true},    {false, true, true, true}, {false, false, true, true},
        {false, false, false, true}, {true, true, true, true},
    };
    for (uint32_t attr = 0; attr < 5; attr++)
        for (uint32_t cls = 0; cls < 4; cls++)
            EXPECT_EQ(map_cell_passable(attr, cls), table[attr][cls]) << attr << " " << cls;
    EXPECT_TRUE(map_cell_passable(3, 7));

    map_setup(1);
    // Find a cell of each attribute 1-3 on map 1 and try the kinds of classes 0, 1 and 2 on it.
    for (uint32_t attr = 1; attr <= 3; attr++) {
        int32_t cell = -1;
        for (int32_t n = 0; n < 7 * 22 && cell < 0; n++)
            if (n % 22 < 16 && map_cell_attr(n) == attr) cell = n;
        ASSERT_GE(cell, 0) << attr;
        EXPECT_FALSE(map_unit_id_can_enter(600, cell)) << attr;
        EXPECT_EQ(map_unit_id_can_enter(610, cell), attr < 2) << attr;
        EXPECT_EQ(map_unit_id_can_enter(611, cell), attr < 3) << attr;
        uint8_t* flyer = unit_make(300, 610);
        EXPECT_EQ(map_unit_can_enter(flyer, cell), attr < 2);
    }
    EXPECT_FALSE(map_unit_can_enter(nullptr, 0));
}

TEST_F(StripBuild, Stage228HasEightRocks) {
    map_setup(228);
    const int32_t cells[8][2] = {{0, 3}, {5, 4}, {5, 6}, {0, 7}, {15, 3}, {10, 4}, {10, 6}, {15, 7}};
    int32_t rocks = 0;
    for (int32_t c = 0; c < 16; c++)
        for (int32_t r = 0; r < 10; r++) rocks += strip_word(STRIP::OFF_BACK, c, r) != 0;
    EXPECT_EQ(rocks, 8);
    for (const auto& cell : cells) {
        EXPECT_EQ(strip_word(STRIP::OFF_BACK, cell[0], cell[1]), 678u);
        EXPECT_EQ(strip_word(STRIP::OFF_ATTR, cell[0], cell[1]), 3u);
        EXPECT_TRUE(map_cell_has_object((cell[1] - 1) * 22 + cell[0]));
    }
    EXPECT_FALSE(map_cell_has_object(0));
    // A pillar is an obstacle too, but it is not the marker the battle rules look for.
    plat::wr_u32(strip(), STRIP::cell(STRIP::OFF_FRONT, 1, 1), 738);
    EXPECT_FALSE(map_cell_has_object(1));
    plat::wr_u32(strip(), STRIP::cell(STRIP::OFF_FRONT, 1, 1), 678);
    EXPECT_TRUE(map_cell_has_object(1));
}

TEST_F(StripBuild, TeardownGivesEverythingBackAndClearsTheStrip) {
    const int32_t sprites = spr_count;
    // The scenery kinds stand in the image cache (without pictures) with their age run out.
    chr_gfx_reset();
    for (uint32_t kind : {738u, 678u, 661u}) *chr_gfx_slot_alloc() = {kChrGfxFull, kind, 0, {}, {}, {}, {}, {}, {}};
    map_setup(1);
    EXPECT_EQ(spr_count, sprites + 1); // the fog sprite, through which the strip is drawn
    EXPECT_EQ(map_kiri.sprite->priority, 2);
    for (int32_t kind : {738, 678, 661}) EXPECT_EQ(chr_gfx_find(kind)->age, kChrGfxFreshAge) << kind; // asked for
    chr_gfx_reset();
    map_teardown();
    EXPECT_EQ(spr_count, sprites);
    EXPECT_EQ(map_strip_active, 0);
    for (uint32_t i = 0; i < STRIP::SIZE; i++) ASSERT_EQ(strip()[i], 0) << i;
    map_teardown(); // nothing to do a second time
}

} // namespace
