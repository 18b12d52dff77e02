// The blitters on the real OpenGL device (offscreen), checked by reading the back buffer back: each mirror flag,
// a half turn and a half tilt of a 64 x 32 picture, the bicubic stretch of a 1280 x 720 capture to 1920 x 1080,
// and the fade's batch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine_fixture.hpp"
#include "gfx/primitive2d.hpp"
#include "gfx/texture.hpp"

namespace {

namespace gpu = plat::gpu;

uint32_t picture_pixel(uint32_t x, uint32_t y) {
    return 0xFF000000u | ((x * 4) << 16) | ((y * 8) << 8) | 0x40u;
}

// The back buffer's pixels, rows top first (ARGB words).
std::vector<uint32_t> back_buffer(uint32_t* width) {
    gpu::SurfaceDesc d{};
    Game3D::backBuffer->GetDesc(&d);
    gpu::LockedRect lr{};
    std::vector<uint32_t> px;
    if (gpu::failed(Game3D::backBuffer->LockRect(&lr, nullptr, gpu::LOCK_READONLY))) return px;
    px.resize(static_cast<size_t>(d.Width) * d.Height);
    for (uint32_t y = 0; y < d.Height; ++y)
        std::memcpy(&px[y * d.Width], static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, d.Width * 4);
    Game3D::backBuffer->UnlockRect();
    *width = d.Width;
    return px;
}

struct BlitPixels : EngineFixture {
    bool real_device() const override { return true; }

    void SetUp() override {
        EngineFixture::SetUp();
        picture = texture_mgr->Create(64, 32, 12);
        ASSERT_NE(picture, nullptr);
        void* bits = nullptr;
        int32_t pitch = 0;
        ASSERT_TRUE(picture->Lock(nullptr, &bits, &pitch, nullptr, nullptr, nullptr));
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                uint32_t p = picture_pixel(x, y);
                std::memcpy(static_cast<uint8_t*>(bits) + y * pitch + x * 4, &p, 4);
            }
        picture->Unlock();
        Game3D::SetFilter(false);
        Game3D::SetBlendMode(0);
    }
    void TearDown() override {
        if (picture) picture->Release();
        EngineFixture::TearDown();
    }

    // Draws the picture at (100, 100) and compares every pixel (inner ones only when inner) with the picture
    // read through the mirror flags.
    ::testing::AssertionResult drawn_as(int32_t angle, uint8_t mirror, int32_t tilt_h, int32_t tilt_v,
                                        uint8_t expect_mirror, bool inner) {
        Game3D::ClearTarget(0xFF000000);
        Game3D::BeginScene();
        Game::DrawRect(100, 100, 64, 32, angle, 0, 0, 64, 32, 0xFFFFFFFF, &picture, mirror, tilt_h, tilt_v);
        Game3D::EndScene();
        uint32_t w = 0;
        std::vector<uint32_t> px = back_buffer(&w);
        if (px.empty()) return ::testing::AssertionFailure() << "no back buffer";
        const uint32_t m = inner ? 1 : 0;
        for (uint32_t y = m; y < 32 - m; ++y)
            for (uint32_t x = m; x < 64 - m; ++x) {
                uint32_t sx = (expect_mirror & 1) ? 63 - x : x, sy = (expect_mirror & 2) ? 31 - y : y;
                uint32_t got = px[(100 + y) * w + 100 + x] | 0xFF000000u;
                if (got != picture_pixel(sx, sy))
                    return ::testing::AssertionFailure()
                           << "at " << x << "," << y << ": " << std::hex << got << " not " << picture_pixel(sx, sy);
            }
        // Nothing outside the quad.
        if ((px[99 * w + 100] & 0xFFFFFF) != 0 || (px[100 * w + 164] & 0xFFFFFF) != 0)
            return ::testing::AssertionFailure() << "drawn outside the rectangle";
        return ::testing::AssertionSuccess();
    }

    CTexture* picture = nullptr;
};

TEST_F(BlitPixels, EachMirrorFlagATurnAndATiltPutThePictureWhereItBelongs) {
    for (uint8_t mirror = 0; mirror < 4; ++mirror) EXPECT_TRUE(drawn_as(0, mirror, 0, 0, mirror, false)) << +mirror;
    EXPECT_TRUE(drawn_as(32768, 0, 0, 0, 3, true)); // half a turn shows both flips
    EXPECT_TRUE(drawn_as(0, 0, 0, 8192, 1, true));  // half a tilt about the vertical axis: left-right
    EXPECT_TRUE(drawn_as(0, 3, 8192, 0, 1, true));  // about the horizontal axis undoes the top-bottom flag
}

TEST_F(BlitPixels, TheFadeBatchDarkensTheWholeScreenByItsAlpha) {
    CPrimitive2D* fade = primitive2D_mgr->Create(16, 0, false);
    ASSERT_NE(fade, nullptr);
    auto v = [](float x, float y) {
        ScreenVertex s{};
        s.x = x;
        s.y = y;
        s.rhw = 1.0f;
        s.color = 0x80000000u;
        return s;
    };
    ScreenVertex quad[6] = {v(0, 0), v(1280, 0), v(1280, 720), v(0, 0), v(1280, 720), v(0, 720)};
    ASSERT_TRUE(fade->Push(quad, 2));
    fade->Flush();
    Game3D::ClearTarget(0xFFFFFFFF);
    Game3D::SetBlendMode(1);
    Game3D::BeginScene();
    Game3D::device->SetTexture(0, nullptr);
    Game3D::stageTextures[0] = nullptr;
    fade->Render();
    Game3D::EndScene();
    uint32_t w = 0;
    std::vector<uint32_t> px = back_buffer(&w);
    ASSERT_FALSE(px.empty());
    for (uint32_t p : {px[0], px[360 * w + 640], px[719 * w + 1279]}) {
        int r = static_cast<int>((p >> 16) & 0xFF);
        EXPECT_NEAR(r, 127, 2);
    }
    fade->Release();
}

struct BicubicStretch : BlitPixels {
    int32_t screen_w() const override { return 1920; }
    int32_t screen_h() const override { return 1080; }
};

TEST_F(BicubicStretch, ACaptureOf1280By720FillsTheWholeScreenWithoutASeam) {
    CTexture* cap = texture_mgr->CreateRenderTarget(1280, 720, 12);
    ASSERT_NE(cap, nullptr);
    ASSERT_EQ(cap->GetWidth(), 2048u);
    void* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(cap->Lock(nullptr, &bits, &pitch, nullptr, nullptr, nullptr));
    for (uint32_t y = 0; y < 1024; ++y)
        for (uint32_t x = 0; x < 2048; ++x) {
            uint32_t r = x < 1280 ? x * 255 / 1279 : 255, g = y < 720 ? y * 255 / 719 : 255;
            uint32_t p = 0xFF000000u | (r << 16) | (g << 8);
            std::memcpy(static_cast<uint8_t*>(bits) + y * pitch + x * 4, &p, 4);
        }
    cap->Unlock();
    cap->UpdateTexture();

    Game3D::ClearTarget(0xFF0000FF);
    Game3D::BeginScene();
    Game::DrawRectBicubic(0, 0, 1920, 1080, 0, 0, 0, 1280, 720, 0xFFFFFFFF, &cap, 0, 1920, 1080);
    Game3D::EndScene();
    uint32_t w = 0;
    std::vector<uint32_t> px = back_buffer(&w);
    ASSERT_EQ(w, 1920u);
    int worst = 0;
    for (uint32_t y = 4; y < 1076; ++y)
        for (uint32_t x = 4; x < 1900; ++x) {
            uint32_t p = px[y * w + x], right = px[y * w + x + 1], below = px[(y + 1) * w + x];
            worst =
                std::max({worst, std::abs(static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((right >> 16) & 0xFF)),
                          std::abs(static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((below >> 8) & 0xFF))});
            ASSERT_EQ(p & 0xFF, 0u) << "uncovered at " << x << "," << y;
        }
    EXPECT_LE(worst, 3); // a smooth ramp stays smooth across the diagonal of the quad
    // The ramp spans the screen: dark at the left and top, bright at the right and bottom.
    EXPECT_LT((px[540 * w + 8] >> 16) & 0xFF, 8u);
    EXPECT_GT((px[540 * w + 1910] >> 16) & 0xFF, 245u);
    EXPECT_GT((px[1075 * w + 960] >> 8) & 0xFF, 245u);
    cap->Release();
}

} // namespace
