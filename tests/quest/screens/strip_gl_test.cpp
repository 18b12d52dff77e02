// The field and the expedition banner on the OpenGL device in a window of a virtual X server of the test's own, read
// back: one frame of the demo game's home field at adventure level 1, whose visible columns show the floor's map
// columns from the demo pictures, a unit standing over the back picture and under the front picture's cell below
// it, a clear front cell left out (pixel probes against the pictures themselves), and the whole frame against its
// golden picture; a dispatch's start banner in its hold against its golden picture (QX_UPDATE_GOLDEN=1 writes them
// anew). Runs in a process of its own: the window system is chosen once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../ui/ui_fixture.hpp"
#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "png_file.hpp"
#include "quest/map_col_cache.hpp"
#include "quest/map_image_names.hpp"
#include "quest/map_kiri.hpp"
#include "quest/map_strip.hpp"
#include "quest/map_tables.hpp"
#include "quest/screens/haken_banner.hpp"
#include "quest/strip_layout.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "screen_capture.hpp"
#include "shell/common/game_path.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "x_server.hpp"

namespace {

constexpr int32_t kHero = 1, kMonster = 600;
constexpr int32_t kImageHeader = 18;

// A picture as the texture pool keeps it: its pixels read back as 0xAARRGGBB.
class Picture {
public:
    explicit Picture(const char* label) : slot_(tex_load_deferred(label)) {}
    ~Picture() { tex_release(slot_); }
    bool loaded() const { return slot_ && slot_->kept_image && slot_->kept_image_size > kImageHeader; }
    int32_t w() const { return plat::rd_u16(slot_->kept_image, 12); }
    int32_t h() const { return plat::rd_u16(slot_->kept_image, 14); }
    // The texel and its eight neighbours are opaque: a scaled drawing shows one of them unmixed there.
    bool solid(int32_t x, int32_t y) const { return around(x, y, 255); }
    // The texel and its neighbours are see-through.
    bool clear(int32_t x, int32_t y) const { return around(x, y, 0); }
    uint32_t at(int32_t x, int32_t y) const {
        if (!loaded() || x < 0 || y < 0 || x >= w() || y >= h()) return 0;
        const bool top_down = (slot_->kept_image[17] & 0x20) != 0;
        const int32_t row = top_down ? y : h() - 1 - y;
        return plat::rd_u32(slot_->kept_image, kImageHeader + 4 * (static_cast<uint32_t>(row) * w() + x));
    }

private:
    bool around(int32_t x, int32_t y, uint32_t alpha) const {
        for (int32_t dy = -1; dy <= 1; dy++)
            for (int32_t dx = -1; dx <= 1; dx++)
                if ((at(x + dx, y + dy) >> 24) != alpha) return false;
        return true;
    }
    TEX_DATA* slot_;
};

uint32_t rgb(uint32_t argb) {
    return argb & 0xFFFFFF;
}

class StripOnScreen : public UiFixture {
protected:
    bool real_device() const override { return true; }

    static void SetUpTestSuite() {
        static XServer server;
        std::string error;
        const std::string folder = std::filesystem::temp_directory_path() / ("strip_x_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        if (!server.start(folder, &error)) {
            x_error() = error;
            return;
        }
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("XAUTHORITY", server.auth_file().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    static std::string& x_error() {
        static std::string e;
        return e;
    }

    void SetUp() override {
        ASSERT_TRUE(x_error().empty()) << x_error();
        const char* game = std::getenv("QX_GAME_DIR");
        ASSERT_NE(game, nullptr) << "QX_GAME_DIR names the built game folder (ctest sets it)";
        UiFixture::SetUp();
        folder.link_game(game);
        cls_filectrl_init();
        testing::internal::CaptureStdout();
        ASSERT_EQ(cls_filectrl_open_boot(), 0);
        testing::internal::GetCapturedStdout();
        font_register_all();
        waku_init_all();
        spr_pool_clear();
        world_clear();
        para_dat_load();
        ASSERT_TRUE(para_dat_loaded());
        save_tizu_unpack();
        map_tables_init();
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 1);
        btl_ui_tex[kBtlTexBgBtlPara] = tex_load("CID_BG_BTL_PARA");
        btl_ui_tex[kBtlTexSelWaku] = tex_load("CID_SEL_WAKU");
        btl_ui_tex[kBtlTexMapAsiDef] = tex_load("CID_MAP_ASI_DEF");
        btl_map_ofs_x = btl_map_ofs_y = 0;
        map_draw_ofs_x = 0;
        map_draw_ofs_y = -60;
        map_detail_on = 0;
        btl_hover_unit = -100;
        btl_sel_unit = -1;
        map_kiri_reset(); // no fog another test started
    }
    void TearDown() override {
        map_teardown();
        chr_gfx_release_all();
        for (TEX_DATA*& t : btl_ui_tex) {
            tex_release(t);
            t = nullptr;
        }
        para_dat_unbind();
        cls_filectrl_init();
        UiFixture::TearDown();
    }

    // A unit of the party standing on the grid cell.
    static uint8_t* party_unit(int32_t id, int32_t kind, int32_t col, int32_t row) {
        uint8_t* u = unit_make(id, kind, "たいいん", 245 + id - 256);
        plat::wr_u32(u, CHR::OFF_ROLE, CHR::ROLE_PLAYER);
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
        plat::wr_i32(u, CHR::OFF_CELL_X, col);
        plat::wr_i32(u, CHR::OFF_CELL_Y, row);
        const uint32_t n = plat::rd_u32(sys_para, SP::OFF_DEPLOY_COUNT);
        plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * n, id);
        plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, n + 1);
        return u;
    }
    static std::vector<uint8_t> draw_frame() {
        Game3D::device->Clear(0, nullptr, plat::gpu::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        EXPECT_TRUE(Game3D::BeginScene());
        spr_draw_all();
        Game3D::EndScene();
        return capture_back_buffer();
    }
    static uint32_t screen(const std::vector<uint8_t>& rgba, int32_t x, int32_t y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kCaptureWidth + x) * 4];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    // The screen pixel is one of the picture's pixels around (u, v) (a scaled picture's sampling may fall a texel
    // either way).
    static ::testing::AssertionResult shows(const std::vector<uint8_t>& rgba, int32_t x, int32_t y, const Picture& p,
                                            int32_t u, int32_t v) {
        const uint32_t got = screen(rgba, x, y);
        for (int32_t dv = -1; dv <= 1; dv++)
            for (int32_t du = -1; du <= 1; du++)
                if ((p.at(u + du, v + dv) >> 24) == 255 && rgb(p.at(u + du, v + dv)) == got)
                    return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") shows " << std::hex << got << ", the picture at (" << std::dec << u
               << ", " << v << ") " << std::hex << rgb(p.at(u, v));
    }

    // The frame against its golden picture in tests/fixtures/quest (QX_UPDATE_GOLDEN=1 writes it), and beside the
    // test's output to be looked at.
    static void expect_golden(const std::vector<uint8_t>& rgba, const std::string& name) {
        const char* out = std::getenv("TEST_OUTPUT_DIR");
        write_png(std::string(out ? out : ".") + "/" + name, kCaptureWidth, kCaptureHeight, rgba);
        const char* src = std::getenv("QX_SOURCE_DIR");
        const std::string golden = std::string(src ? src : ".") + "/tests/fixtures/quest/" + name;
        if (std::getenv("QX_UPDATE_GOLDEN")) {
            ASSERT_TRUE(write_png(golden, kCaptureWidth, kCaptureHeight, rgba));
            return;
        }
        EXPECT_TRUE(matches_golden(rgba, golden));
    }
};

TEST_F(StripOnScreen, TheHomeFieldAtLevelOne) {
    uint8_t* hero = party_unit(256, kHero, 2, 3);
    party_unit(257, kMonster, 3, 3);
    map_setup(kStageHomeField);
    ASSERT_TRUE(map_strip_active);
    const uint8_t* strip = sys_para + SP::OFF_STAGE_STRIP;
    ASSERT_EQ(plat::rd_u32(strip, STRIP::OFF_FIRST_COLUMN), 1u);
    const std::vector<uint8_t> rgba = draw_frame();
    ASSERT_EQ(rgba.size(), size_t{kCaptureWidth} * kCaptureHeight * 4);

    // Columns 1-16 of the strip: each visible column shows its map column of the floor's back picture, its front
    // picture over it where that has something, in the band of map row 0 (screen y 0-19) and in the clear map row 7
    // under the grid's last row of units (screen y 500-579; nobody stands there).
    for (int32_t i = 0; i < 16; i++) {
        const uint32_t c = 1 + static_cast<uint32_t>(i);
        const int32_t map = plat::rd_i32(strip, STRIP::column_map(c));
        const int32_t col = plat::rd_i32(strip, STRIP::column_col(c));
        const char* back_name = map_image_name(map_para_layer(map, 0));
        const char* front_name = map_image_name(map_para_layer(map, 1));
        ASSERT_NE(back_name, nullptr) << map;
        ASSERT_NE(front_name, nullptr) << map;
        const Picture back((std::string("CID_MAP_") + back_name).c_str());
        const Picture front((std::string("CID_MAP_") + front_name).c_str());
        ASSERT_TRUE(back.loaded()) << back_name;
        ASSERT_TRUE(front.loaded()) << front_name;
        for (int32_t y : {10, 540}) {
            const int32_t x = 80 * i + 40 + (i < 2 ? 20 : 0); // off the footsteps' marks at the left edge
            const int32_t u = 80 * col + (x - 80 * i), v = y + 60;
            const bool over = (front.at(u, v) >> 24) == 255;
            EXPECT_TRUE(shows(rgba, x, y, over ? front : back, u, v)) << "column " << c << " y " << y;
        }
    }

    // The hero at (2, 3): over the back picture in his top 20 pixels, under the front picture's cell of map row 4
    // (screen y 260-339) where that has something. The monster at (3, 3) stands where the front cell is clear: all
    // of him shows.
    const CHR_GFX* g = chr_gfx_find(kHero);
    ASSERT_TRUE(g && g->main);
    const Picture hero_picture(chr_cid_sd(kHero));
    const Picture monster_picture(chr_cid_sd(kMonster));
    const int32_t seg_col = plat::rd_i32(strip, STRIP::column_col(3));
    const int32_t seg_map = plat::rd_i32(strip, STRIP::column_map(3));
    const Picture front((std::string("CID_MAP_") + map_image_name(map_para_layer(seg_map, 1))).c_str());
    const int32_t scale_u = hero_picture.w() * 100 / 80;
    int32_t covered = 0, clear_checked = 0;
    for (int32_t y = 240; y < 320; y += 4)
        for (int32_t x = 164; x < 236; x += 4) {
            const int32_t fu = 80 * seg_col + (x - 160), fv = y + 60;
            const int32_t hu = (x - 160) * scale_u / 100, hv = (y - 240) * scale_u / 100;
            if (!hero_picture.solid(hu, hv)) continue;
            if (y >= 260 && front.solid(fu, fv)) {
                EXPECT_TRUE(shows(rgba, x, y, front, fu, fv)) << "front over the hero";
                covered++;
            } else if (front.clear(fu, fv)) {
                EXPECT_TRUE(shows(rgba, x, y, hero_picture, hu, hv)) << "the hero over the back";
            }
        }
    EXPECT_GT(covered, 0) << "the demo's front picture covers the hero's feet at column 2, row 3";
    const int32_t clear_col = plat::rd_i32(strip, STRIP::column_col(4));
    for (int32_t y = 252; y < 316; y += 8)
        for (int32_t x = 252; x < 308; x += 8) {
            const int32_t fu = 80 * clear_col + (x - 240), fv = y + 60;
            ASSERT_EQ(front.at(fu, fv) >> 24, 0u) << "the demo's front cell under (3, 3) is clear";
            const int32_t hu = (x - 240) * scale_u / 100, hv = (y - 240) * scale_u / 100;
            if (!monster_picture.solid(hu, hv)) continue;
            EXPECT_TRUE(shows(rgba, x, y, monster_picture, hu, hv)) << "the monster where the front is clear";
            clear_checked++;
        }
    EXPECT_GT(clear_checked, 0);
    (void)hero;

    expect_golden(rgba, "home_field_lv1.png");
}

// The start banner of a dispatch in the middle of its hold, drawn into its window and onto the screen: the demo
// picture, the map's name, the return times and the two members' faces.
TEST_F(StripOnScreen, TheStartBannerOfADispatch) {
    uint8_t* map = tizu_alloc();
    ASSERT_NE(map, nullptr);
    party_unit(256, kHero, 2, 3);
    party_unit(257, kMonster, 3, 3);
    plat::wr_i32(map, TIZU::OFF_PARTY, 256);
    plat::wr_i32(map, TIZU::OFF_PARTY + 4, 257);
    plat::wr_i32(map, TIZU::OFF_PARTY_SIZE, 2);
    plat::wr_i32(sys_para, SP::OFF_RUN_MAP, plat::rd_i32(map, TIZU::OFF_ID));
    haken_banner_start();
    std::vector<uint8_t> rgba;
    for (int32_t f = 0; f < 60; f++) {
        haken_banner_update();
        Game3D::device->Clear(0, nullptr, plat::gpu::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        ASSERT_TRUE(Game3D::BeginScene());
        win_update_all();
        spr_draw_all();
        Game3D::EndScene();
    }
    ASSERT_EQ(haken_banner_rec.state, 1);
    rgba = capture_back_buffer();
    haken_banner_close();
    ASSERT_EQ(rgba.size(), size_t{kCaptureWidth} * kCaptureHeight * 4);
    expect_golden(rgba, "haken_banner_hold.png");
}

} // namespace
