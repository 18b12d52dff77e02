// The map editor's documents: where a stamp's pieces land, what undo gives back, the files read (never past the
// document) and the stamps and palettes. Offsets are worked out by hand from the file format: byte 312 + 10 x
// (3,048 x column + 16 x (19 x row + layer) + 4 x sub-row + sub-column).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../quest/stage_world.hpp"
#include "editor/mapedit_cells.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_stamps.hpp"
#include "editor/mapedit_state.hpp"
#include "editor/mapedit_undo.hpp"
#include "game_folder.hpp"
#include "shell/sound/sound.hpp"

namespace map_documents_test {

using namespace stage_test;
using Doc = std::vector<uint8_t>;

// A piece record as five u16.
struct Piece {
    uint16_t texture, src_x, src_y, w, h;
};

Piece piece_at(const uint8_t* doc, uint32_t offset) {
    return {plat::rd_u16(doc, offset), plat::rd_u16(doc, offset + 2), plat::rd_u16(doc, offset + 4),
            plat::rd_u16(doc, offset + 6), plat::rd_u16(doc, offset + 8)};
}

// The offsets at which two documents differ.
std::vector<uint32_t> changed(const Doc& before, const uint8_t* after) {
    std::vector<uint32_t> at;
    for (uint32_t i = 0; i < before.size(); i++)
        if (before[i] != after[i]) at.push_back(i);
    return at;
}

std::vector<int> sounds;
void heard(SE_ID id) {
    sounds.push_back(id);
}

// The position in the layer list of a layer number.
int32_t position_of_layer(int32_t layer) {
    for (int32_t i = 0; i < kLayerListSize; i++)
        if (kLayerList[i] == layer) return i;
    return -1;
}

class MapDocuments : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        fresh();
        sounds.clear();
        se_play_seen = heard;
    }
    void TearDown() override {
        se_play_seen = nullptr;
        fresh();
        mapedit_undo_release();
        StageWorld::TearDown();
    }
    static void fresh() {
        mapedit_docs_release();
        mapedit_stamp_clear();
        mapedit_state_reset();
        std::memset(mapedit_atlas, 0, sizeof(mapedit_atlas));
    }
    static Doc copy() {
        const uint8_t* d = mapedit_doc();
        return d ? Doc(d, d + MAPDOC::SIZE) : Doc();
    }
    static std::string file_of(int32_t stage) {
        char name[32];
        std::snprintf(name, sizeof name, "map/sav/map_%03d.sav", stage);
        return name;
    }
    // A map file of `size` bytes whose header has the initialised flag and the object count.
    void map_file(int32_t stage, uint32_t count, uint32_t size = MAPDOC::SIZE) {
        std::string bytes(size, '\0');
        plat::wr_u32(bytes.data(), 0, 1);
        plat::wr_u32(bytes.data(), 4, count);
        folder_.write(file_of(stage), bytes);
    }
    TempGameFolder folder_;
};

TEST_F(MapDocuments, TextureStampWritesItsSixPiecesAndUndoGivesThemBackEveryTime) {
    ASSERT_TRUE(mapedit_map_select(1));
    ASSERT_EQ(mapedit_layer(), 13); // "壁下", the start
    mapedit_undo_init();
    ASSERT_TRUE(mapedit_stamp_add_piece(5, 200, 40, 60, 40));
    mapedit_stamp_cur = 0;
    const Doc before = copy();

    mapedit_undo_push();
    mapedit_cell_op(100, 200, 0);
    // Pieces of 20 x 20 at (100, 200), (120, 200), (140, 200), (100, 220), (120, 220), (140, 220) in layer 13.
    const uint32_t offsets[6] = {39042, 39052, 39062, 39082, 39092, 39102};
    const uint16_t src[6][2] = {{200, 40}, {220, 40}, {240, 40}, {200, 60}, {220, 60}, {240, 60}};
    std::vector<uint32_t> written;
    for (int i = 0; i < 6; i++) {
        const Piece p = piece_at(mapedit_doc(), offsets[i]);
        EXPECT_EQ(p.texture, 5) << i;
        EXPECT_EQ(p.src_x, src[i][0]) << i;
        EXPECT_EQ(p.src_y, src[i][1]) << i;
        EXPECT_EQ(p.w, 20) << i;
        EXPECT_EQ(p.h, 20) << i;
        for (uint32_t b = 0; b < 10; b++)
            if (before[offsets[i] + b] != mapedit_doc()[offsets[i] + b]) written.push_back(offsets[i] + b);
    }
    EXPECT_EQ(changed(before, mapedit_doc()), written); // nothing else moved

    for (int time = 0; time < 2; time++) {
        EXPECT_TRUE(mapedit_undo_pop()) << time;
        EXPECT_TRUE(changed(before, mapedit_doc()).empty()) << time;
        mapedit_cell_op(100, 200, 0); // edits after the snapshot are undone again
    }
}

TEST_F(MapDocuments, IndexArithmeticOfTheFormat) {
    ASSERT_TRUE(mapedit_map_select(1));
    edit_layer_pos = position_of_layer(3);
    const Doc before = copy();
    // Map pixel (1,330, 35) in layer 3: column 16, row 0, sub-cell (2, 1).
    ASSERT_TRUE(mapedit_cell_write(1330, 35, 7, 1, 2, 20, 20));
    const Piece p = piece_at(mapedit_doc(), 488532);
    EXPECT_EQ(p.texture, 7);
    EXPECT_EQ(p.src_x, 1);
    EXPECT_EQ(p.src_y, 2);
    EXPECT_EQ(changed(before, mapedit_doc()).size(), 5u); // the low byte of each of the five words
    // The floor attribute of tile (16, 0): the current one, then 0 again.
    edit_floor = 2;
    mapedit_tile_flag_toggle(1330, 35);
    EXPECT_EQ(mapedit_doc()[518399], 2);
    mapedit_tile_flag_toggle(1330, 35);
    EXPECT_EQ(mapedit_doc()[518399], 0);
}

TEST_F(MapDocuments, WhatWouldFallOffTheMapIsLeftOut) {
    ASSERT_TRUE(mapedit_map_select(1));
    ASSERT_TRUE(mapedit_stamp_add_piece(5, 0, 0, 60, 40));
    const Doc before = copy();
    // A 60 x 40 stamp at the last pixels of the map: (12,760, 780) and (12,780, 780) only.
    mapedit_cell_op(12760, 780, 0);
    std::vector<uint32_t> expect;
    for (uint32_t at : {4876212u, 4876222u})
        for (uint32_t b = 0; b < 10; b++)
            if (before[at + b] != mapedit_doc()[at + b]) expect.push_back(at + b);
    EXPECT_EQ(changed(before, mapedit_doc()), expect);
    EXPECT_EQ(piece_at(mapedit_doc(), 4876222).src_x, 20);

    // A map-area stamp of the first tile laid halfway down the last one: its lower half is cut off.
    Doc now = copy();
    ASSERT_TRUE(mapedit_stamp_add_area(0, 0, 80, 80));
    for (int32_t layer = 0; layer < 19; layer++)
        for (int32_t sub = 0; sub < 16; sub++)
            plat::wr_u16(mapedit_stamp_copies[0], 312 + 10 * (16 * layer + sub), static_cast<uint16_t>(layer + 1));
    mapedit_cell_op(12720, 760, 0);
    const std::vector<uint32_t> area = changed(now, mapedit_doc());
    ASSERT_FALSE(area.empty());
    for (uint32_t at : area) {
        // Only tile (159, 9), sub-rows 2 and 3: column 159 from byte 312 + 30,480 x 159, row 9 of each layer.
        const uint32_t in_column = at - (312 + 30480 * 159);
        ASSERT_LT(in_column, 30400u) << at;
        const uint32_t record = in_column / 10, row = record / 16 / 19, sub_row = record % 16 / 4;
        EXPECT_EQ(row, 9u) << at;
        EXPECT_GE(sub_row, 2u) << at;
    }

    // Floors and marks by rectangles reaching past the corner touch the last tile alone.
    now = copy();
    edit_floor = 1;
    mapedit_tile_flag_rect(12760, 780, 160, 160);
    EXPECT_EQ(changed(now, mapedit_doc()), std::vector<uint32_t>{4877111});
    // The corner's last two sub-cells hold pieces of texture 3 from its blocks (0, 0) and (40, 20): their marks
    // change, no other block's.
    ASSERT_TRUE(mapedit_cell_write(12760, 780, 3, 0, 0, 20, 20));
    ASSERT_TRUE(mapedit_cell_write(12780, 780, 3, 40, 20, 20, 20));
    const Doc atlas(mapedit_atlas, mapedit_atlas + MAPZOKU::SIZE);
    mapedit_mark_rect(12760, 780, 400, 400);
    EXPECT_EQ(changed(atlas, mapedit_atlas), (std::vector<uint32_t>{30000, 30102}));
    EXPECT_EQ(mapedit_atlas[30000], MAPZOKU::MARK);

    // Stage cells: the stage's 16 x 10 cells under the rectangle's points, 80 pixels apart, and none past them; a
    // rectangle whose one point lies above and left of the map toggles nothing.
    edit_class = 3;
    const Doc cells(map_zoku_tbl, map_zoku_tbl + MAPTBL::ZOKU_SIZE);
    mapedit_cell_class_rect(12760, 780, 400, 400);
    mapedit_cell_class_rect(-40, -40, 80, 80);
    EXPECT_TRUE(changed(cells, map_zoku_tbl).empty());
    mapedit_cell_class_rect(1200, 720, 400, 400);
    const uint32_t cell = (1 * MAPTBL::MAP_COLUMNS + 15) * MAPTBL::MAP_ROWS + 9; // map 1, cell (15, 9)
    EXPECT_EQ(changed(cells, map_zoku_tbl), std::vector<uint32_t>{cell});
    EXPECT_EQ(map_zoku_tbl[cell], attr_of(1, 15, 9) == 3 ? 0 : 3);
}

TEST_F(MapDocuments, LayersWithoutStampsRefuseWithTheErrorSound) {
    ASSERT_TRUE(mapedit_map_select(1));
    ASSERT_TRUE(mapedit_stamp_add_piece(5, 0, 0, 20, 20));
    for (int32_t layer : {18, 20, 21}) {
        edit_layer_pos = position_of_layer(layer);
        const Doc before = copy();
        sounds.clear();
        mapedit_cell_op(100, 100, 0);
        EXPECT_EQ(sounds, std::vector<int>{SEID_SYS_ERR}) << layer;
        EXPECT_TRUE(changed(before, mapedit_doc()).empty()) << layer;
        // The topmost picture layer has records (a piece can be written there), the placement layers none.
        EXPECT_EQ(mapedit_cell_write(100, 100, 1, 0, 0, 20, 20), layer == 18) << layer;
    }
}

TEST_F(MapDocuments, UndoAfterAChangeOfStageChangesNothing) {
    mapedit_undo_init();
    ASSERT_TRUE(mapedit_map_select(1));
    ASSERT_TRUE(mapedit_stamp_add_piece(5, 0, 0, 40, 40));
    const Doc first = copy();
    mapedit_undo_push();
    mapedit_cell_op(0, 0, 0);
    const Doc first_edited = copy();

    ASSERT_TRUE(mapedit_map_select(2));
    mapedit_cell_op(400, 400, 0);
    const Doc second = copy();
    const std::vector<uint8_t> atlas(mapedit_atlas, mapedit_atlas + MAPZOKU::SIZE);
    mapedit_atlas[7] = 3; // the atlas is not put back either
    EXPECT_FALSE(mapedit_undo_pop());
    EXPECT_TRUE(changed(second, mapedit_doc()).empty());
    EXPECT_EQ(mapedit_atlas[7], 3);
    EXPECT_TRUE(changed(first_edited, mapedit_docs[1]).empty());

    // Back on the stage it was taken on, the snapshot applies.
    ASSERT_TRUE(mapedit_map_select(1));
    EXPECT_TRUE(mapedit_undo_pop());
    EXPECT_TRUE(changed(first, mapedit_doc()).empty());
    EXPECT_EQ(mapedit_atlas[7], 0);
}

TEST_F(MapDocuments, TheRingKeepsFourSnapshotsNewestFirst) {
    mapedit_undo_init();
    ASSERT_TRUE(mapedit_map_select(1));
    uint8_t* blocks[4];
    std::memcpy(blocks, mapedit_snaps, sizeof blocks);
    for (int i = 0; i < 5; i++) {
        mapedit_doc()[1000] = static_cast<uint8_t>(i + 1);
        mapedit_undo_push();
    }
    // Five pushes on four blocks: each takes the oldest block; the newest holds the last document.
    EXPECT_EQ(mapedit_snaps[0], blocks[3]);
    EXPECT_EQ(mapedit_snaps[1], blocks[0]);
    EXPECT_EQ(mapedit_snaps[0][SNAP::OFF_DOCUMENT + 1000], 5);
    EXPECT_EQ(mapedit_snaps[3][SNAP::OFF_DOCUMENT + 1000], 2);
}

TEST_F(MapDocuments, ObjectCountsPastTheDocumentAreCutOnLoad) {
    struct Case {
        int32_t stage;
        uint32_t in_file, loaded;
    } cases[] = {{3, 5000, 1024}, {4, 1025, 1024}, {5, 0xFFFFFFFFu, 1024}, {6, 1024, 1024}, {7, 7, 7}};
    for (const Case& c : cases) {
        map_file(c.stage, c.in_file);
        ASSERT_TRUE(mapedit_map_select(c.stage));
        EXPECT_EQ(plat::rd_u32(mapedit_doc(), 4), c.loaded) << c.stage;
    }
}

TEST_F(MapDocuments, HeaderNumbersPastTheirListsAreCutOnLoad) {
    // Each case its own stage's file: a header word as the file has it and as the document holds it.
    struct Case {
        const char* field;
        uint32_t offset, in_file, loaded;
    } cases[] = {
        {"areas", 44, 268435456, 9},
        {"areas", 44, 10, 9},
        {"areas", 44, 9, 9},
        {"areas", 44, 0xFFFFFFFFu, 9},
        {"move", 48, 0xFFFFFFF0u, 159},
        {"move", 48, 160, 159},
        {"move", 48, 159, 159},
        {"type", 24, 3, 2},
        {"level", 28, 100, 99},
        {"allies", 32, 20, 19},
        {"turns", 52, 101, 100},
        {"background", 12, 0xFFFFFFFFu, 0xFFFFFFFFu}, // no count: a texture number, drawn only when loaded
    };
    int32_t stage = 10;
    for (const Case& c : cases) {
        map_file(stage, 0);
        std::vector<unsigned char> bytes = folder_.read(file_of(stage));
        plat::wr_u32(bytes.data(), c.offset, c.in_file);
        folder_.write(file_of(stage), bytes);
        ASSERT_TRUE(mapedit_map_select(stage));
        EXPECT_EQ(plat::rd_u32(mapedit_doc(), c.offset), c.loaded) << c.field << " " << c.in_file;
        stage++;
    }
    // A new document takes its header from the map record the same way.
    plat::wr_u32(md.record(para::TBL_MAP2, 3), 164, 268435456);
    ASSERT_TRUE(mapedit_map_select(3));
    EXPECT_EQ(plat::rd_u32(mapedit_doc(), 44), 9u);
}

TEST_F(MapDocuments, NewDocumentsTakeTheMapRecordAndMissingFilesKeepThem) {
    uint8_t* record = md.record(para::TBL_MAP2, 2);
    const uint32_t words[8][2] = {{160, 2}, {164, 3}, {168, 50}, {172, 30}, {176, 12}, {192, 7}, {196, 8}, {200, 9}};
    for (const auto& w : words) plat::wr_u32(record, w[0], w[1]);
    ASSERT_TRUE(mapedit_map_select(2));
    const uint8_t* d = mapedit_doc();
    // Header words: initialised, copy of move, type, level, allies, two copies, areas, move, turns.
    const uint32_t header[][2] = {{0, 1},  {4, 0},  {12, 0}, {16, 50}, {24, 2},  {28, 12},
                                  {32, 9}, {36, 7}, {40, 8}, {44, 3},  {48, 50}, {52, 30}};
    for (const auto& h : header) EXPECT_EQ(plat::rd_u32(d, h[0]), h[1]) << h[0];
    // Every multiplier of every object is 100, every addition 0 (object 1,023's last multiplier and addition).
    EXPECT_EQ(plat::rd_u32(d, 4877112 + 36), 100u);
    EXPECT_EQ(plat::rd_u32(d, 4877112 + 1023 * 1508 + 36 + 3 * 128 + 31 * 4), 100u);
    EXPECT_EQ(plat::rd_u32(d, 4877112 + 1023 * 1508 + 548 + 3 * 128 + 31 * 4), 0u);

    // A file there is replaces the defaults; a document is made once and kept.
    map_file(6, 3);
    ASSERT_TRUE(mapedit_map_select(6));
    EXPECT_EQ(plat::rd_u32(mapedit_doc(), 36 + 4877112), 0u);
    mapedit_doc()[100] = 9;
    ASSERT_TRUE(mapedit_map_select(2));
    ASSERT_TRUE(mapedit_map_select(6));
    EXPECT_EQ(mapedit_doc()[100], 9);
    EXPECT_FALSE(folder_.exists("map/sav/map_002.sav")); // nothing was written
}

TEST_F(MapDocuments, StagesWithoutADocumentSlotAreRefused) {
    ASSERT_TRUE(mapedit_map_select(255));
    for (int32_t stage : {256, 699, -1}) {
        EXPECT_FALSE(mapedit_map_select(stage)) << stage;
        EXPECT_EQ(edit_stage, 255);
    }
}

TEST_F(MapDocuments, PalettePlacesPastTheLastCodeAddNothing) {
    struct Case {
        bool enemy;
        int32_t x, y;
        int32_t code; // 0: nothing added
    } cases[] = {
        {true, 0, 0, 779},   {true, 80, 0, 780}, {true, 400, 480, 777}, {true, 0, 560, 0},
        {true, 479, 560, 0}, {true, 480, 0, 0},  {false, 0, 80, 722},   {false, 240, 80, 725},
        {false, 320, 80, 0}, {false, 0, 160, 0}, {false, 0, 959, 0},
    };
    for (const Case& c : cases) {
        mapedit_stamp_clear();
        const bool added = c.enemy ? mapedit_stamp_add_enemy(c.x, c.y) : mapedit_stamp_add_ally(c.x, c.y);
        EXPECT_EQ(added, c.code != 0) << c.x << " " << c.y;
        EXPECT_EQ(plat::rd_u32(mapedit_stamps[0], STAMP::OFF_USED), c.code != 0 ? 1u : 0u);
        if (c.code) {
            EXPECT_EQ(plat::rd_u32(mapedit_stamps[0], STAMP::OFF_CODE), static_cast<uint32_t>(c.code));
        }
    }
}

TEST_F(MapDocuments, AnEqualStampIsChosenAndAnEleventhPushesTheOldestOut) {
    ASSERT_TRUE(mapedit_map_select(1));
    ASSERT_TRUE(mapedit_stamp_add_area(0, 0, 80, 80)); // its copy goes when it falls off the end
    for (int32_t i = 1; i < 10; i++) ASSERT_TRUE(mapedit_stamp_add_piece(1, 20 * i, 0, 20, 20));
    ASSERT_NE(mapedit_stamp_copies[9], nullptr);
    mapedit_stamp_cur = 0;
    // The piece at source x 60 was the third added: entry 6 now.
    EXPECT_FALSE(mapedit_stamp_add_piece(1, 60, 0, 20, 20));
    EXPECT_EQ(mapedit_stamp_cur, 6);
    ASSERT_TRUE(mapedit_stamp_add_piece(1, 999, 0, 20, 20));
    EXPECT_EQ(mapedit_stamp_copies[9], nullptr);
    EXPECT_EQ(plat::rd_u32(mapedit_stamps[9], STAMP::OFF_KIND), STAMP::KIND_PIECE);
    EXPECT_EQ(plat::rd_u32(mapedit_stamps[9], STAMP::OFF_SRC_X), 20u);
    EXPECT_EQ(plat::rd_u32(mapedit_stamps[0], STAMP::OFF_SRC_X), 999u);
}

TEST_F(MapDocuments, TerrainClassesToggleAndMarksStay) {
    // Texture 4's blocks at (0, 0), (20, 0), (40, 0): class 2 marked, class 1, class 2.
    const uint32_t base = 4 * 100 * 100;
    mapedit_atlas[base] = 2 | 8;
    mapedit_atlas[base + 1] = 1;
    mapedit_atlas[base + 2] = 2;
    edit_class = 2;
    mapedit_zoku_rect(4, 0, 0, 60, 20);
    EXPECT_EQ(mapedit_atlas[base], 8);
    EXPECT_EQ(mapedit_atlas[base + 1], 2);
    EXPECT_EQ(mapedit_atlas[base + 2], 0);
    EXPECT_EQ(mapedit_zoku_class(4, 25, 5), 2);
    mapedit_brush_zoku(4, 0, 0, 40, 20);
    EXPECT_EQ(mapedit_atlas[base], 0);
    EXPECT_EQ(mapedit_atlas[base + 1], 2 | 8);
    // A pixel past the texture's 2,000 reads the last block; outside the textures is 0.
    mapedit_atlas[base + 99 * 100 + 99] = 3;
    EXPECT_EQ(mapedit_zoku_get(4, 5000, 5000), 3);
    EXPECT_EQ(mapedit_zoku_get(256, 0, 0), 0);
}

} // namespace map_documents_test
