// The frame's sprite pass on real OpenGL, probed in the back buffer: the letterbox bars of a taller window, and
// the stretch path that captures the 1280 x 720 picture and scales it to a 1920 x 1080 window.
#include <gtest/gtest.h>

#include "gfx/sprite_pool.hpp"
#include "platform/bytes.hpp"
#include "pool_fixture.hpp"

namespace {

template <int W, int H> struct PixelFrame : PoolFixture {
    bool real_device() const override { return true; }
    int32_t screen_w() const override { return W; }
    int32_t screen_h() const override { return H; }
    void SetUp() override {
        PoolFixture::SetUp();
        spr_pool_clear();
    }
    void TearDown() override {
        spr_release_all();
        engine_config.draw_offset_y = 0;
        PoolFixture::TearDown();
    }
    static void row(int32_t pic_w, int32_t pic_h, bool scaled) {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W, static_cast<uint32_t>(pic_w));
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H, static_cast<uint32_t>(pic_h));
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_SCALED, scaled);
    }
    static void box(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
        SPR_DATA* s = spr_create();
        s->visible = 1;
        s->x = x, s->y = y, s->w = w, s->h = h;
        s->r = r, s->g = g, s->b = b;
    }
    // One frame as the loop draws it: the target cleared, the sprite pass in a scene.
    static void frame(uint32_t clear) {
        Game3D::SetRenderTarget(nullptr);
        Game3D::ClearTarget(clear);
        ASSERT_TRUE(Game3D::BeginScene());
        spr_draw_all();
        Game3D::EndScene();
    }
};

using Letterbox = PixelFrame<1280, 800>;
using Stretch = PixelFrame<1920, 1080>;

TEST_F(Letterbox, BlackBarsAboveAndBelowThePicture) {
    row(1280, 720, false);
    engine_config.draw_offset_y = 40; // the picture is shifted down by the bar
    box(0, 0, 1280, 720, 255, 255, 255);
    frame(0xFF808080);
    struct Probe {
        int32_t x, y;
        uint32_t rgb;
    };
    for (Probe p : {Probe{640, 5, 0}, Probe{10, 39, 0}, Probe{640, 41, 0xFFFFFF}, Probe{1279, 758, 0xFFFFFF},
                    Probe{640, 761, 0}, Probe{5, 799, 0}}) {
        SCOPED_TRACE(p.y);
        EXPECT_EQ(back_buffer_pixel(p.x, p.y), p.rgb);
    }
}

TEST_F(Stretch, ThePictureIsCapturedAndScaledToTheWindow) {
    row(1920, 1080, true);
    virtual_width = 1280, virtual_height = 720; // as the previous frame's stretch left them
    box(0, 0, 640, 360, 255, 0, 0);
    box(640, 360, 640, 360, 0, 0, 255);
    frame(0xFF00FF00);
    EXPECT_EQ(virtual_width, 1280);
    struct Probe {
        int32_t x, y;
        uint32_t rgb;
    };
    for (Probe p : {Probe{10, 10, 0xFF0000}, Probe{940, 520, 0xFF0000}, Probe{980, 560, 0x0000FF},
                    Probe{1900, 1040, 0x0000FF}, Probe{1500, 200, 0x00FF00}, Probe{300, 1079, 0}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(back_buffer_pixel(p.x, p.y), p.rgb);
    }
}

} // namespace
