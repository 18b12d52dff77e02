// The demo's map tables packed into QX_BASE.DAT: they load at their sizes at boot, a sortie stage of the demo is
// laid out with its obstacles, start cells and enemy cells, every stage a sortie can go to has its pictures, and
// every fixed quest's field has a whole ground to show.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/para_layout.hpp"
#include "demo_para.hpp"
#include "platform/bytes.hpp"
#include "quest/map_cells.hpp"
#include "quest/map_col_cache.hpp"
#include "quest/map_image_names.hpp"
#include "quest/screens/btl_setup_parts.hpp"
#include "quest/stage_cells.hpp"
#include "shell/common/archive.hpp"
#include "stage_world.hpp"

namespace {

using namespace stage_test;

class DemoMaps : public DemoPara {
protected:
    void SetUp() override {
        DemoPara::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world_clear();
    }
    void TearDown() override {
        map_teardown();
        DemoPara::TearDown();
    }
};

TEST_F(DemoMaps, TheTablesLoadAndLayTheDemoStages) {
    EXPECT_EQ(cls_filectrl_size(kMapZokuLabel), MAPTBL::ZOKU_SIZE);
    EXPECT_EQ(cls_filectrl_size(kMapHaitiLabel), MAPTBL::HAITI_SIZE);
    map_tables_init();
    EXPECT_EQ(map_zoku_at(1, 5, 3), 1); // the pond of map 1
    EXPECT_EQ(map_haiti_at(17, 0, 1), 716);

    map_setup(17); // shows map 1
    EXPECT_EQ(map_cell_attr(2 * 22 + 5), 1u);
    EXPECT_TRUE(map_unit_id_can_enter(8, 0));
    stage_cells_read(17);
    EXPECT_EQ(stage_cells_start.count, 11);
    EXPECT_EQ(stage_cells_enemy.count, 30);
    EXPECT_EQ(stage_cells_boss.count, 4);
    EXPECT_EQ(stage_cells_class1.count, 4);

    // The floors' maps have their column counts.
    EXPECT_EQ(map_para_kind(27), 0);
    EXPECT_EQ(map_para_kind(198), 3);
    EXPECT_EQ(map_para_kind(floor_segment_map(3, 4, 6)), 2);
    map_setup(kStageHomeField);
    EXPECT_EQ(plat::rd_i32(strip(), STRIP::column_map(100)), 27);
    EXPECT_EQ(map_cell_attr(0),
              map_zoku_at(plat::rd_i32(strip(), STRIP::column_map(1)), plat::rd_i32(strip(), STRIP::column_col(1)), 1));
}

// Every stage a sortie can be fought on (the fixed quests', and those the generated quests and treasure maps draw
// from) stands on a sixteen-column ground the archives hold, and the set-up screen's preview of it is there too.
TEST_F(DemoMaps, EverySortieStageHasItsGroundAndItsPreview) {
    map_tables_init();
    std::set<int32_t> stages;
    for (int32_t s = 1; const uint8_t* st = stage_para_get(s); s++)
        if (plat::rd_u32(st, STAGEP::OFF_GENERATED_OK) != 0) stages.insert(s);
    for (int32_t d = 1; const uint8_t* def = quest_para_get(d); d++)
        if (plat::rd_i32(def, QUESTP::OFF_LEVEL) > 0) stages.insert(plat::rd_i32(def, QUESTP::OFF_STAGE));
    ASSERT_GT(stages.size(), 200u);
    for (int32_t stage : stages) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const char* ground = map_image_name(map_para_layer(stage_map_id(stage), 0));
        ASSERT_NE(ground, nullptr) << "map " << stage_map_id(stage) << " has no ground";
        EXPECT_TRUE(cls_filectrl_exists(("CID_MAP_" + std::string(ground)).c_str())) << ground;
        const char* view = btl_setup_view_label(stage);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(cls_filectrl_exists(view)) << view;
        EXPECT_EQ(map_column_count(stage_map_id(stage)), 16) << "map " << stage_map_id(stage);
    }
}

// A stage whose map has no picture, or fewer columns than the battle grid, leaves the field black where the
// party and the enemies stand.
TEST_F(DemoMaps, EveryFixedQuestIsFoughtOnAWholePicturedGround) {
    map_tables_init();
    int32_t quests = 0;
    for (int32_t id = 0; id < 200; id++) {
        const uint8_t* def = quest_para_get(id);
        const int32_t stage = def ? plat::rd_i32(def, QUESTP::OFF_STAGE) : 0;
        if (stage == 0) continue;
        quests++;
        const int32_t map = stage_map_id(stage);
        ASSERT_GT(map, 0) << "quest " << id << " stage " << stage;
        EXPECT_EQ(map_column_count(map), 16) << "quest " << id << " map " << map;
        const char* back = map_image_name(map_para_layer(map, 0));
        ASSERT_NE(back, nullptr) << "quest " << id << " map " << map << " has no back picture";
        EXPECT_TRUE(cls_filectrl_exists(("CID_MAP_" + std::string(back)).c_str())) << "quest " << id << " " << back;
        if (const char* front = map_image_name(map_para_layer(map, 1))) {
            EXPECT_TRUE(cls_filectrl_exists(("CID_MAP_" + std::string(front)).c_str()))
                << "quest " << id << " " << front;
        }
        const char* view = btl_setup_view_label(stage);
        ASSERT_NE(view, nullptr) << "quest " << id;
        EXPECT_TRUE(cls_filectrl_exists(view)) << "quest " << id << " " << view;

        map_setup(stage);
        for (uint32_t c = 0; c < 16; c++) {
            EXPECT_EQ(plat::rd_i32(strip(), STRIP::column_map(c)), map) << "quest " << id << " column " << c;
            const MAP_COL* rec = map_col_find(map, static_cast<int32_t>(c));
            ASSERT_NE(rec, nullptr) << "quest " << id << " column " << c;
            EXPECT_NE(rec->back, nullptr) << "quest " << id << " column " << c;
        }
    }
    EXPECT_GE(quests, 4);
}

} // namespace
