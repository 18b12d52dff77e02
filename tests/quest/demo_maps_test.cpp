// The demo's map tables packed into QX_BASE.DAT: they load at their sizes at boot, a sortie stage of the demo is
// laid out with its obstacles, start cells and enemy cells, and every stage a sortie can go to has its pictures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/para_layout.hpp"
#include "demo_archives.hpp"
#include "platform/bytes.hpp"
#include "quest/map_cells.hpp"
#include "quest/map_image_names.hpp"
#include "quest/screens/btl_setup_parts.hpp"
#include "quest/stage_cells.hpp"
#include "shell/common/archive.hpp"
#include "stage_world.hpp"

namespace {

using namespace stage_test;

class DemoMaps : public DemoArchives {
protected:
    void SetUp() override {
        DemoArchives::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world_clear();
        para_dat_load();
        ASSERT_TRUE(para_dat_loaded());
    }
    void TearDown() override {
        map_teardown();
        para_dat_unbind();
        DemoArchives::TearDown();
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
// from) stands on a ground the archives hold, and the set-up screen's preview of it is there too.
TEST_F(DemoMaps, EverySortieStageHasItsGroundAndItsPreview) {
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
    }
}

} // namespace
