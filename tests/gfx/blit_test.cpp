// The blitters' vertices on the null device: texture coordinates by mirror flag and texel offset, the window
// scaling, the tilt path's turn, and the bicubic quad's size and taps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine_fixture.hpp"
#include "gfx/texture.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

namespace gpu = plat::gpu;

using BlitTest = EngineFixture;

template <typename V> std::vector<V> last_draw() {
    const auto& draws = gpu::as_null_device(Game3D::device)->draws();
    std::vector<V> out;
    if (draws.empty()) return out;
    const gpu::DrawRecord& d = draws.back();
    out.resize(d.vertex_count);
    std::memcpy(out.data(), d.vertices.data(), d.vertex_count * sizeof(V));
    return out;
}

TEST_F(BlitTest, MirrorFlagsAndTheTexelOffsetPlaceTheTextureCorners) {
    CTexture* t = texture_mgr->Create(64, 32, 12);
    ASSERT_NE(t, nullptr);
    Game3D::SetFilter(true); // texel offset 0.5
    Game::DrawRect(0, 0, 64, 32, 0, 0, 0, 64, 32, 0xFFFFFFFF, &t, 3, 0, 0);
    std::vector<ScreenVertex> v = last_draw<ScreenVertex>();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].uv[0][0], 63.5f / 64);
    EXPECT_FLOAT_EQ(v[0].uv[0][1], 31.5f / 32);
    EXPECT_FLOAT_EQ(v[2].uv[0][0], 0.5f / 64);
    EXPECT_FLOAT_EQ(v[0].x, -0.5f); // the half-pixel shift of the screen transform
    EXPECT_EQ(v[1].color, 0xFFFFFFFFu);

    // A slot without a texture draws untextured.
    CTexture* none = nullptr;
    Game::DrawRect(0, 0, 64, 32, 0, 0, 0, 64, 32, 0xFF00FF00, &none, 0, 0, 0);
    v = last_draw<ScreenVertex>();
    EXPECT_EQ(v[2].uv[0][0], 0.0f);
    EXPECT_EQ(gpu::as_null_device(Game3D::device)->draws().back().textures[0], nullptr);
    Game3D::SetFilter(false);
    t->Release();
}

TEST_F(BlitTest, WindowScalingAndTheTiltPathsTurn) {
    Game::windowScaling = 1;
    Game::scaleTargetWidth = 640;
    Game::scaleTargetHeight = 360;
    Game::DrawRect(1180, 620, 100, 100, 0, 0, 0, 1, 1, 0xFFFFFFFF, nullptr, 0, 0, 0);
    std::vector<ScreenVertex> v = last_draw<ScreenVertex>();
    EXPECT_FLOAT_EQ(v[2].x, 639.5f); // (1280, 720) lands at (640, 360), then the half-pixel shift
    EXPECT_FLOAT_EQ(v[2].y, 359.5f);
    Game::windowScaling = 0;

    // Flat: angle 4,096 is a sixteenth of a turn. With a tilt, the same angle is a quarter turn the other way.
    Game::DrawRect(0, 0, 100, 0, 4096, 0, 0, 1, 1, 0xFFFFFFFF, nullptr, 0, 0, 0);
    v = last_draw<ScreenVertex>();
    EXPECT_NEAR(std::atan2(v[1].y - v[0].y, v[1].x - v[0].x), 6.2831853f / 16, 1e-3);
    Game::DrawRect(0, 0, 100, 0, 4096, 0, 0, 1, 1, 0xFFFFFFFF, nullptr, 0, 1, 0);
    v = last_draw<ScreenVertex>();
    EXPECT_NEAR(std::atan2(v[1].y - v[0].y, v[1].x - v[0].x), -6.2831853f / 4, 1e-2);
}

TEST_F(BlitTest, TheBicubicQuadCoversTheStretchedPictureWithItsEightTaps) {
    CTexture* cap = texture_mgr->CreateRenderTarget(1920, 1080, 12); // a 2048 x 2048 texture
    ASSERT_NE(cap, nullptr);
    Game::DrawRectBicubic(0, 0, 1920, 1080, 0, 0, 0, 1920, 1080, 0, &cap, 0, 1920, 1080);
    const gpu::DrawRecord& d = gpu::as_null_device(Game3D::device)->draws().back();
    EXPECT_EQ(d.technique, "TShader");
    EXPECT_EQ(d.stride, 80u);
    std::vector<BicubicVertex> v = last_draw<BicubicVertex>();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[2].x, 3072.0f);
    EXPECT_FLOAT_EQ(v[2].y, 3072.0f);
    EXPECT_FLOAT_EQ(v[0].uv[0][0], -1.5f / 2048);
    EXPECT_FLOAT_EQ(v[2].uv[7][1], 1.0f + 1.5f / 2048);
    float d2u[4] = {};
    Game::scalingEffect->GetVector("d2u", d2u);
    EXPECT_FLOAT_EQ(d2u[0], 2.0f / 2048);
    EXPECT_EQ(Game3D::stageStates[0][gpu::TSS_COLOROP], gpu::TOP_MODULATE); // restored afterwards
    cap->Release();
}

} // namespace
