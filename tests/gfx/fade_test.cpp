// The screen fade frame by frame: fade out and in at 60 and 30 frames a second, the solid black screen, the
// frozen screen reporting finished in the frame of its copy and dissolving as the game lowers its alpha (pixels
// probed on OpenGL), and fade_clear putting everything back.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/fade.hpp"
#include "gfx/sprite_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/null_device.hpp"
#include "pool_fixture.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

namespace gpu = plat::gpu;

struct Fade : PoolFixture {
    void SetUp() override {
        PoolFixture::SetUp();
        spr_pool_clear();
        measured_fps = 60;
        engine_config.scale2_x = engine_config.scale2_y = 1.0f; // the 2D batches' screen transform
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W, 1280);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H, 720);
        fade_init();
        ASSERT_NE(fade_work.primitive, nullptr);
    }
    void TearDown() override {
        fade_clear();
        fade_work.primitive = nullptr; // deleted with its manager
        measured_fps = 0;
        PoolFixture::TearDown();
    }
    // One frame of the layer; the alpha of the coloured rectangle drawn, or -1 when nothing was drawn.
    static int frame() {
        gpu::NullDevice* nd = gpu::as_null_device(Game3D::device);
        nd->clear_draws();
        fade_update();
        fade_draw();
        if (nd->draws().empty()) return -1;
        const gpu::DrawRecord& d = nd->draws().back();
        return static_cast<int>(plat::rd_u32(d.vertices.data(), 16) >> 24);
    }
    static void start(uint8_t mode) {
        fade_work.mode = mode;
        fade_work.step = 0;
        fade_work.duration = fade_work.default_duration;
        fade_work.colour[0] = fade_work.colour[1] = fade_work.colour[2] = 0;
        fade_work.finished = 0;
        if (mode == 1) fade_work.drawing = 0;
        fade_work.rate = frame_step();
    }
};

struct FadeCase {
    const char* name;
    uint8_t mode;
    int fps;
    int probe_frame; // 1-based
    int alpha;       // -1: nothing drawn
    int finish_frame;
};

const FadeCase kFades[] = {
    {"out, first frame", 2, 60, 1, 17, 16},     {"out, fifteenth frame", 2, 60, 15, 255, 16},
    {"out, after the end", 2, 60, 20, 255, 16}, {"in, first frame", 1, 60, 1, 238, 16},
    {"in, fifteenth frame", 1, 60, 15, -1, 16}, {"out at 30 frames a second", 2, 30, 8, 255, 8},
};

TEST_F(Fade, OutAndInFrameByFrame) {
    for (const FadeCase& c : kFades) {
        SCOPED_TRACE(c.name);
        measured_fps = c.fps;
        start(c.mode);
        int finished_at = 0, alpha = -2;
        for (int f = 1; f <= 20; f++) {
            int a = frame();
            if (f == c.probe_frame) alpha = a;
            if (fade_work.finished && !finished_at) finished_at = f;
        }
        EXPECT_EQ(alpha, c.alpha);
        EXPECT_EQ(finished_at, c.finish_frame);
    }
}

TEST_F(Fade, BlackScreenAndClear) {
    fade_set_black();
    EXPECT_EQ(frame(), 255);
    EXPECT_EQ(fade_work.duration, 1000000);
    EXPECT_EQ(Game3D::renderStates[gpu::RS_DESTBLEND], static_cast<uint32_t>(gpu::BLEND_INVSRCALPHA));
    fade_work.default_duration = 60;
    fade_clear();
    EXPECT_EQ(fade_work.default_duration, 240);
    EXPECT_EQ(fade_work.mode, 0);
    EXPECT_EQ(frame(), -1);
}

TEST_F(Fade, AFrozenScreenIsCopiedOnceAndDissolves) {
    const int before = tex_count;
    fade_freeze_screen();
    EXPECT_EQ(fade_work.frozen_alpha, 255);
    std::vector<int> finished, alphas;
    gpu::NullDevice* nd = gpu::as_null_device(Game3D::device);
    for (int f = 0; f < 12 && fade_work.mode; f++) {
        nd->clear_draws();
        fade_update();
        fade_draw();
        finished.push_back(fade_work.finished);
        alphas.push_back(
            nd->draws().empty() ? -1 : static_cast<int>(plat::rd_u32(nd->draws()[0].vertices.data(), 16) >> 24));
        // The game's dissolve: twice the frame step a frame, finished at 0.
        fade_work.frozen_alpha -= 2 * frame_step();
        if (fade_work.frozen_alpha <= 0) fade_finish();
    }
    EXPECT_EQ(finished, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(alphas, (std::vector<int>{255, 223, 191, 159, 127, 95, 63, 31}));
    EXPECT_EQ(fade_work.finished, 1);
    EXPECT_EQ(fade_work.capture, nullptr);
    EXPECT_EQ(tex_count, before);

    // Mode 6 keeps its sprite in the pool until the fade is cleared.
    fade_freeze_screen();
    fade_work.mode = 6;
    fade_update();
    fade_draw();
    ASSERT_NE(fade_work.frozen_sprite, nullptr);
    EXPECT_EQ(spr_count, 1);
    EXPECT_EQ(fade_work.frozen_sprite->tex, fade_work.capture);
    fade_clear();
    EXPECT_EQ(spr_count, 0);
    EXPECT_EQ(tex_count, before);
}

struct FadePixels : Fade {
    bool real_device() const override { return true; }
    static void frame_over(uint32_t clear) {
        Game3D::SetRenderTarget(nullptr);
        Game3D::ClearTarget(clear);
        ASSERT_TRUE(Game3D::BeginScene());
        fade_update();
        fade_draw();
        Game3D::EndScene();
    }
};

TEST_F(FadePixels, TheFrozenPictureDissolvesIntoTheNewOne) {
    fade_freeze_screen();
    frame_over(0xFFFF0000); // the old scene, copied
    EXPECT_EQ(back_buffer_pixel(640, 360), 0xFF0000u);
    frame_over(0xFF0000FF); // the new scene under the full frozen picture
    EXPECT_EQ(back_buffer_pixel(100, 700), 0xFF0000u);
    fade_work.frozen_alpha = 128;
    frame_over(0xFF0000FF);
    const uint32_t mixed = back_buffer_pixel(640, 360);
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 2);

    fade_finish();
    fade_work.mode = 2; // a fade out to black, half way
    fade_work.colour[0] = fade_work.colour[1] = fade_work.colour[2] = 0;
    fade_work.step = 120 - 16, fade_work.duration = 240, fade_work.rate = 16;
    frame_over(0xFFFFFFFF);
    const uint32_t grey = back_buffer_pixel(10, 10);
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 128, 2);
}

} // namespace
