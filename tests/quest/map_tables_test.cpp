// The map tables: loaded from the archives at their sizes, refused when damaged (and named to the player at the
// start), and edited by the map editor's operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive_bytes.hpp"
#include "data/para_dat.hpp"
#include "data_fixtures.hpp"
#include "editor/mapedit.hpp"
#include "game_folder.hpp"
#include "quest/map_cells.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/scene.hpp"
#include "stage_world.hpp"

namespace {

using namespace stage_test;

std::string zoku_bytes(uint32_t size = MAPTBL::ZOKU_SIZE) {
    std::string d(size, '\0');
    for (uint32_t i = 0; i < size; i++) {
        const int32_t row = i % 10, column = i / 10 % 16, map = i / 160;
        d[i] = static_cast<char>(attr_of(map, column, row));
    }
    return d;
}

std::string haiti_bytes(uint32_t size = MAPTBL::HAITI_SIZE) {
    std::string d(size, '\0');
    for (uint32_t i = 0; i + 1 < size; i += 2) plat::wr_u16(d.data(), i, static_cast<uint16_t>(i / 2 % 1000 + 1));
    return d;
}

class MapTables : public StageWorld {
protected:
    void mount(const std::vector<ArcEntry>& entries) {
        folder_.write("QX_A.DAT", archive_bytes(entries));
        folder_.write("QX_BOOT.DAT", "QX_A.DAT\r\n");
        cls_filectrl_init();
        testing::internal::CaptureStdout();
        ASSERT_GE(cls_filectrl_open_boot(), 0);
        testing::internal::GetCapturedStdout();
    }
    std::string log_text() {
        auto log = folder_.read("LOG.TXT");
        return std::string(log.begin(), log.end());
    }
    void TearDown() override {
        cls_filectrl_init();
        plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 0);
        StageWorld::TearDown();
    }
    TempGameFolder folder_;
};

TEST_F(MapTables, BothTablesLoadFromTheArchivesAndTheStripReadsThem) {
    mount({{kMapZokuLabel, zoku_bytes()}, {kMapHaitiLabel, haiti_bytes()}});
    std::memset(map_zoku_tbl, 0xEE, sizeof(map_zoku_tbl));
    map_strip_active = 1;
    map_tables_init();
    EXPECT_EQ(map_strip_active, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(map_zoku_tbl), sizeof(map_zoku_tbl)), zoku_bytes());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(map_haiti_tbl), sizeof(map_haiti_tbl)), haiti_bytes());
    EXPECT_EQ(map_zoku_at(255, 15, 9), attr_of(255, 15, 9));
    EXPECT_EQ(map_haiti_at(1023, 15, 9), (1023 * 160 + 159) % 1000 + 1);

    // Every cell of the stage's map lands on its plane cell.
    for (int32_t stage : {5, 30, 31}) {
        map_setup(stage);
        const int32_t columns = stage == 30 ? 5 : stage == 31 ? 9 : 16;
        for (int32_t c = 0; c < columns; c++)
            for (int32_t r = 0; r < 10; r++) ASSERT_EQ(strip_word(STRIP::OFF_ATTR, c, r), attr_of(stage, c, r));
    }
}

TEST_F(MapTables, DamagedOrShortTablesAreRefusedWithALogLine) {
    plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1);
    RecordedBoxes boxes;
    struct Case {
        const char* what;
        std::vector<ArcEntry> entries;
        const char* log_part;
        bool zoku_loaded, haiti_loaded;
    };
    const Case cases[] = {
        {"short attributes",
         {{kMapZokuLabel, zoku_bytes(40000)}, {kMapHaitiLabel, haiti_bytes()}},
         "DID_MAP_ZOKU_SAV: 40000 bytes, not 40960 Failed!",
         false,
         true},
        {"long placements",
         {{kMapZokuLabel, zoku_bytes()}, {kMapHaitiLabel, haiti_bytes(327682)}},
         "DID_MAP_HAITI_SAV: 327682 bytes, not 327680 Failed!",
         true,
         false},
        {"empty placements",
         {{kMapZokuLabel, zoku_bytes()}, {kMapHaitiLabel, ""}},
         "DID_MAP_HAITI_SAV: 0 bytes",
         true,
         false},
        {"no tables", {{"DID_OTHER", "x"}}, "DID_MAP_ZOKU_SAV: not in the archives Failed!", false, false},
    };
    for (const Case& c : cases) {
        mount(c.entries);
        std::memset(map_zoku_tbl, 0xEE, sizeof(map_zoku_tbl));
        std::memset(map_haiti_tbl, 0xEE, sizeof(map_haiti_tbl));
        map_tables_load();
        const std::string zoku(reinterpret_cast<char*>(map_zoku_tbl), sizeof(map_zoku_tbl));
        const std::string haiti(reinterpret_cast<char*>(map_haiti_tbl), sizeof(map_haiti_tbl));
        EXPECT_EQ(zoku, c.zoku_loaded ? zoku_bytes() : std::string(MAPTBL::ZOKU_SIZE, '\0')) << c.what;
        EXPECT_EQ(haiti, c.haiti_loaded ? haiti_bytes() : std::string(MAPTBL::HAITI_SIZE, '\0')) << c.what;
        EXPECT_NE(log_text().find(c.log_part), std::string::npos) << c.what << ": " << log_text();
        // A table in the archives but damaged is also named in a box; one missing from them is not.
        const size_t box_count = (c.zoku_loaded && c.haiti_loaded) || c.entries.size() < 2 ? 0 : 1;
        EXPECT_EQ(boxes.boxes.size(), box_count) << c.what;
        boxes.boxes.clear();
    }
    // With the tables refused, every cell of a stage is open.
    map_setup(5);
    for (int32_t cell = 0; cell < 7 * 22; cell++) ASSERT_EQ(map_cell_attr(cell), 0u);
}

// The start: the tables come from the archives the boot list names, and a damaged one is refused and named to the
// player in one box, while the start goes on.
class MapTablesAtStart : public ::testing::Test {
protected:
    // Mounts the master data and the tables, cuts `cut` bytes off the archive's end after the mount, and runs the
    // start's boot.
    void start(const std::vector<ArcEntry>& tables, size_t cut) {
        std::vector<ArcEntry> entries = {{"DID_VB_PARA_DAT", master_data_image()}};
        entries.insert(entries.end(), tables.begin(), tables.end());
        std::vector<unsigned char> archive = archive_bytes(entries);
        folder_.write("QX_MD.DAT", archive);
        folder_.write("QX_BOOT.DAT", "QX_MD.DAT\r\n");
        cls_filectrl_init();
        testing::internal::CaptureStdout();
        ASSERT_GE(cls_filectrl_open_boot(), 0);
        testing::internal::GetCapturedStdout();
        archive.resize(archive.size() - cut);
        folder_.write("QX_MD.DAT", archive);
        std::memset(map_zoku_tbl, 0xEE, sizeof(map_zoku_tbl));
        std::memset(map_haiti_tbl, 0xEE, sizeof(map_haiti_tbl));
        scene_req_boot();
        scene_update();
    }
    void TearDown() override {
        cls_filectrl_init();
        para_dat_unbind();
        scene_req_boot();
    }
    TempGameFolder folder_;
    RecordedBoxes boxes_;
};

TEST_F(MapTablesAtStart, ADamagedTableIsNamedInOneBox) {
    const std::string zoku = zoku_bytes(), haiti = haiti_bytes();
    const std::string zero_zoku(MAPTBL::ZOKU_SIZE, '\0'), zero_haiti(MAPTBL::HAITI_SIZE, '\0');
    struct Case {
        const char* what;
        std::vector<ArcEntry> tables;
        size_t cut;
        const char* named; // in the box; null: no box
        bool zoku_loaded, haiti_loaded;
    };
    const Case cases[] = {
        {"intact", {{kMapZokuLabel, zoku}, {kMapHaitiLabel, haiti}}, 0, nullptr, true, true},
        {"short attributes",
         {{kMapZokuLabel, zoku_bytes(40000)}, {kMapHaitiLabel, haiti}},
         0,
         "DID_MAP_ZOKU_SAV",
         false,
         true},
        {"long placements",
         {{kMapZokuLabel, zoku}, {kMapHaitiLabel, haiti_bytes(327682)}},
         0,
         "DID_MAP_HAITI_SAV",
         true,
         false},
        {"empty placements", {{kMapZokuLabel, zoku}, {kMapHaitiLabel, ""}}, 0, "DID_MAP_HAITI_SAV", true, false},
        {"placements cut off the archive's end",
         {{kMapZokuLabel, zoku}, {kMapHaitiLabel, haiti}},
         1000,
         "DID_MAP_HAITI_SAV",
         true,
         false},
        {"both short",
         {{kMapZokuLabel, zoku_bytes(100)}, {kMapHaitiLabel, haiti_bytes(100)}},
         0,
         "DID_MAP_ZOKU_SAVとDID_MAP_HAITI_SAV",
         false,
         false},
        {"not in the archives", {}, 0, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        start(c.tables, c.cut);
        ASSERT_TRUE(para_dat_loaded());
        EXPECT_EQ(game_quit_req, 0); // the start goes on
        EXPECT_EQ(std::string(reinterpret_cast<char*>(map_zoku_tbl), sizeof(map_zoku_tbl)),
                  c.zoku_loaded ? zoku : zero_zoku);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(map_haiti_tbl), sizeof(map_haiti_tbl)),
                  c.haiti_loaded ? haiti : zero_haiti);
        if (!c.named) {
            EXPECT_TRUE(boxes_.boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].caption, "INFO");
        EXPECT_EQ(boxes_.boxes[0].text, std::string("データ") + c.named +
                                            "は壊れているため使えません。\nステージが正しく作れません。"
                                            "ゲームを入れ直してください。");
    }
}

TEST_F(MapTables, EditorOperationsOnTheCurrentStage) {
    edit_stage = 12; // shows map 12
    const uint32_t slot = 12 * MAPTBL::HAITI_SLOT_CELLS;
    auto code = [&](int32_t c, int32_t r) { return plat::rd_u16(map_haiti_tbl, 2 * (slot + c * 10 + r)); };

    // A code marks one cell: setting it elsewhere moves it. Cells outside 16 x 10 do nothing.
    map_haiti_set(3, 4, 740);
    map_haiti_set(5, 6, 740);
    EXPECT_EQ(code(3, 4), 0);
    EXPECT_EQ(code(5, 6), 740);
    for (auto [c, r] : {std::pair{16, 0}, {0, 10}, {-1, 3}, {3, -1}}) map_haiti_set(c, r, 741);
    for (int32_t i = 0; i < 160; i++) EXPECT_NE(plat::rd_u16(map_haiti_tbl, 2 * (slot + i)), 741);

    // Backup and restore of the stage's block.
    map_haiti_backup();
    map_haiti_set(0, 0, 716);
    map_haiti_restore();
    EXPECT_EQ(code(0, 0), 0);
    EXPECT_EQ(code(5, 6), 740);

    // A rectangle clears the cell under each 20-pixel step: 120 x 40 from (70, 150) reaches columns 0-2, rows 1-2.
    for (int32_t c = 0; c < 4; c++)
        for (int32_t r = 0; r < 4; r++) map_haiti_set(c, r, static_cast<uint16_t>(700 + c * 4 + r));
    map_haiti_tile(70, 150, 120, 40);
    for (int32_t c = 0; c < 4; c++)
        for (int32_t r = 0; r < 4; r++) EXPECT_EQ(code(c, r) == 0, c <= 2 && r >= 1 && r <= 2) << c << " " << r;
    map_haiti_tile(-100, -100, 40, 40); // wholly outside
    map_haiti_tile(1260, 780, 60, 60);  // column 15, row 9 and beyond
    EXPECT_EQ(code(3, 3), 715);

    // Attributes of the stage's map: toggled between the editor's class and 0.
    edit_class = 2;
    const uint8_t before = map_zoku_get(7, 2);
    EXPECT_EQ(before, attr_of(12, 7, 2));
    map_zoku_toggle(7, 2);
    EXPECT_EQ(map_zoku_get(7, 2), before == 2 ? 0 : 2);
    map_zoku_toggle(7, 2);
    EXPECT_EQ(map_zoku_get(7, 2), before == 2 ? 2 : 0);
    EXPECT_EQ(map_zoku_get(16, 0), 0);
    map_zoku_toggle(-1, 0);
    edit_stage = 5000; // no such stage or slot: nothing is touched
    map_haiti_set(0, 0, 1);
    map_zoku_toggle(0, 0);
    EXPECT_EQ(map_zoku_get(0, 0), 0);
    edit_stage = 0;
    edit_class = 0;
}

} // namespace
