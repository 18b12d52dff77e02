// The picture cache of the strip's columns and the fog's state, on the engine's null device with test pictures
// mounted.
#include <gtest/gtest.h>

#include "../gfx/pool_fixture.hpp"
#include "gfx/sprite_pool.hpp"
#include "quest/map_col_cache.hpp"
#include "quest/map_kiri.hpp"
#include "stage_world.hpp"

namespace {

using namespace stage_test;

// A picture of the size whose alpha is 255 in the band of columns [band_x, band_x + 80) and at one more pixel.
std::string picture(uint32_t w, uint32_t h, int32_t band_x, int32_t dot_x, int32_t dot_y) {
    PackedImage img;
    img.width = w, img.height = h;
    const uint32_t ids[4] = {TEXFILE_CHANNEL_RED, TEXFILE_CHANNEL_GREEN, TEXFILE_CHANNEL_BLUE, TEXFILE_CHANNEL_ALPHA};
    for (int p = 0; p < 4; p++) {
        std::vector<Bytes> rows;
        for (uint32_t y = 0; y < h; y++) {
            Bytes row(w, 0x40);
            if (p == 3)
                for (uint32_t x = 0; x < w; x++) {
                    const bool band = static_cast<int32_t>(x) >= band_x && static_cast<int32_t>(x) < band_x + 80;
                    const bool dot = static_cast<int32_t>(x) == dot_x && static_cast<int32_t>(y) == dot_y;
                    row[x] = band || dot ? 255 : 0;
                }
            rows.push_back(literal_row(row));
        }
        img.planes.push_back({ids[p], packed_plane(rows)});
    }
    Bytes b = img.bytes();
    return std::string(b.begin(), b.end());
}

class MapPictures : public PoolFixture {
protected:
    MapPictures() : md(stage_counts()) {}
    void SetUp() override {
        PoolFixture::SetUp();
        spr_pool_clear();
        ASSERT_TRUE(stage_world_bind(md));
        set_map(md, 30, 2, 1, 2); // back "E_D_01", front "E_U_01"
        set_map(md, 31, 3, 3, 0); // a back picture that is missing, no front one
        mount({{"CID_MAP_E_D_01", solid_packed(400, 800, 0xFF204060)},
               {"CID_MAP_E_U_01", picture(400, 160, 160, 50, 100)}});
    }
    void TearDown() override {
        map_teardown();
        map_col_release_all();
        PoolFixture::TearDown();
    }
    static int32_t records_in_use() {
        int32_t n = 0;
        for (const MAP_COL& r : map_col_cache) n += r.in_use ? 1 : 0;
        return n;
    }
    MasterData md;
};

TEST_F(MapPictures, AMapLoadsOnceWithItsFrontPicturesEmptyCells) {
    map_setup(30);
    ASSERT_EQ(records_in_use(), 1); // five columns, one record
    const MAP_COL* rec = map_col_find(30, 4);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec, map_col_find(30, 0));
    EXPECT_EQ(map_col_find(30, 5), nullptr);
    EXPECT_EQ(rec->first_column, 0u);
    EXPECT_EQ(rec->last_column, 4u);
    ASSERT_NE(rec->back, nullptr);
    ASSERT_NE(rec->front, nullptr);
    EXPECT_EQ(rec->front->kept_image, nullptr); // read once for the grid, then let go
    for (int32_t c = 0; c < 16; c++)
        for (int32_t r = 0; r < 10; r++) {
            // Opaque: the band of column 2 on both rows, and one pixel at (50, 100) in cell (0, 1).
            const bool content = (c == 2 && r < 2) || (c == 0 && r == 1);
            EXPECT_EQ(rec->empty[c][r], content ? 0 : 1) << c << " " << r;
        }

    // A map without pictures is held all the same, wholly empty.
    map_setup(31);
    const MAP_COL* bare = map_col_find(31, 8);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->back, nullptr);
    EXPECT_EQ(bare->front, nullptr);
    EXPECT_EQ(bare->empty[0][0], 1);
    EXPECT_EQ(map_col_find(30, 0), nullptr); // the last strip's map is released
}

TEST_F(MapPictures, EmptinessOfRectangles) {
    uint8_t* img = nullptr;
    TEX_DATA* slot = tex_load_deferred("CID_MAP_E_U_01");
    ASSERT_NE(slot, nullptr);
    img = slot->kept_image;
    const uint32_t size = slot->kept_image_size;
    EXPECT_TRUE(grid_rect_is_empty(img, size, 0, 0));
    EXPECT_FALSE(grid_rect_is_empty(img, size, 0, 80));  // the single pixel
    EXPECT_FALSE(grid_rect_is_empty(img, size, 100, 0)); // reaches into the band at 160
    EXPECT_TRUE(grid_rect_is_empty(img, size, 240, 0));
    EXPECT_TRUE(grid_rect_is_empty(img, size, 380, 150)); // clipped to the picture
    EXPECT_TRUE(grid_rect_is_empty(img, size, 400, 0));   // wholly outside
    EXPECT_TRUE(grid_rect_is_empty(img, 10, 100, 0));     // a damaged image has nothing to show
    EXPECT_TRUE(grid_rect_is_empty(nullptr, 0, 0, 0));
    tex_release(slot);
}

TEST_F(MapPictures, AFullCacheLeavesColumnsOutAndRefreshReleasesWhatIsNotShown) {
    for (int32_t i = 0; i < kMapColRecords; i++) {
        MAP_COL* r = map_col_alloc();
        ASSERT_NE(r, nullptr);
        r->in_use = 1;
        r->map_id = 100 + i;
        r->last_column = 15;
    }
    EXPECT_EQ(map_col_alloc(), nullptr);
    map_col_require(30, 0);
    EXPECT_EQ(map_col_find(30, 0), nullptr); // not drawn
    map_col_require(0, 0);                   // map 0 is no map
    // The strip shows map 31 only: every other record goes, and map 31 finds room at the next refresh.
    map_setup(31);
    EXPECT_EQ(records_in_use(), 0);
    map_col_refresh();
    EXPECT_EQ(records_in_use(), 1);
    EXPECT_NE(map_col_find(31, 0), nullptr);
}

TEST_F(MapPictures, TheFogRunsWithTheEncounterPhase) {
    map_kiri_update(); // no strip: nothing
    map_setup(30);
    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 1);
    map_kiri_update();
    EXPECT_EQ(map_kiri.running, 1);
    map_kiri.elapsed = 600;
    map_kiri.scroll = 8 * 1030;
    map_kiri_update(); // still running: the times go on
    EXPECT_EQ(map_kiri.elapsed, 600);
    EXPECT_EQ(map_kiri_alpha(), 150);
    EXPECT_EQ(map_kiri_offset(), 6);
    map_kiri.elapsed = kKiriElapsedCap;
    EXPECT_EQ(map_kiri_alpha(), 255);

    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 2);
    map_kiri_update();
    EXPECT_EQ(map_kiri.running, 0);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_ENCOUNTER_PHASE), 0u);

    // During a mission the phase is left alone.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 1);
    map_kiri_update();
    EXPECT_EQ(map_kiri.running, 0);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    map_kiri_update();
    EXPECT_EQ(map_kiri.running, 1);
    map_kiri_reset();
    EXPECT_EQ(map_kiri.running, 0);
    EXPECT_EQ(map_kiri.elapsed, 0);

    // The fog's textures are taken with the strip and given back with it.
    EXPECT_NE(map_kiri.sprite, nullptr);
    const int32_t textures = tex_count;
    map_teardown();
    EXPECT_EQ(tex_count, textures - 2); // the map's back and front pictures; the fog's are not mounted here
    EXPECT_EQ(map_kiri.sprite, nullptr);
}

} // namespace
