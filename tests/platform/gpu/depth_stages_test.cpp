// The device's 3D side on real OpenGL: depth testing and depth writes against a depth surface, untransformed
// vertices through world, view and projection with the near plane clipping them, four texture stages combining in
// turn, and one-pixel points where they fall on pixel corners.
#include "gpu_fixture.hpp"

#include <cstdlib>

namespace {

using namespace gpu_test;

class Depth : public DeviceTest {
protected:
    void SetUp() override { open(64, 32); }

    void quad_at(float x0, float x1, float z, Color c) {
        Vertex13 v[4];
        quad(v, x0 - 0.5f, -0.5f, x1 - 0.5f, 31.5f, c);
        for (Vertex13& p : v) p.z = z;
        ASSERT_EQ(dev_->SetFVF(FVF13), OK);
        ASSERT_EQ(dev_->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, v, sizeof(Vertex13)), OK);
    }

    // The colour of row 16 at each x.
    std::vector<Color> row() {
        auto px = read_back_buffer();
        return std::vector<Color>(px.begin() + 16 * 64, px.begin() + 17 * 64);
    }

    static constexpr Color kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u, kYellow = 0xFFFFFF00u;
};

TEST_F(Depth, TheNearerSurfaceStaysAndWritesCanBeSwitchedOff) {
    Surface* ds = nullptr;
    ASSERT_EQ(dev_->CreateDepthStencilSurface(64, 32, FMT_D24S8, 0, 0, 1, &ds), OK);
    ASSERT_EQ(dev_->SetDepthStencilSurface(ds), OK);
    dev_->BeginScene();
    ASSERT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), OK);
    states_2d();
    dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2); // the vertex colour alone
    dev_->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    dev_->SetRenderState(RS_ZENABLE, ZB_TRUE);
    dev_->SetRenderState(RS_ZWRITEENABLE, 1);
    quad_at(0, 40, 0.25f, kRed);
    quad_at(20, 64, 0.75f, kBlue); // behind the red where they overlap
    auto r = row();
    EXPECT_EQ(r[10], kRed);
    EXPECT_EQ(r[30], kRed);
    EXPECT_EQ(r[50], kBlue);

    // Without depth writes the green passes the blue but leaves its depth, so the yellow behind it still wins.
    dev_->SetRenderState(RS_ZWRITEENABLE, 0);
    quad_at(0, 64, 0.5f, kGreen);
    quad_at(40, 64, 0.6f, kYellow);
    r = row();
    EXPECT_EQ(r[30], kRed);
    EXPECT_EQ(r[45], kYellow);

    // The test switched off, or without a depth surface, everything is drawn in order.
    dev_->SetRenderState(RS_ZENABLE, ZB_FALSE);
    quad_at(0, 16, 0.9f, kBlue);
    EXPECT_EQ(row()[5], kBlue);
    dev_->SetRenderState(RS_ZENABLE, ZB_TRUE);
    ASSERT_EQ(dev_->SetDepthStencilSurface(nullptr), OK);
    quad_at(0, 64, 0.95f, kGreen);
    EXPECT_EQ(row()[30], kGreen);

    // A depth clear covers the viewport only.
    ASSERT_EQ(dev_->SetDepthStencilSurface(ds), OK);
    Viewport vp{0, 0, 32, 32, 0.0f, 1.0f};
    dev_->SetViewport(&vp);
    ASSERT_EQ(dev_->Clear(0, nullptr, CLEAR_ZBUFFER, 0, 0.0f, 0), OK);
    Viewport all{0, 0, 64, 32, 0.0f, 1.0f};
    dev_->SetViewport(&all);
    quad_at(0, 64, 0.3f, kRed);
    r = row();
    EXPECT_EQ(r[10], kGreen); // depth 0 left of 32
    EXPECT_EQ(r[45], kRed);   // the yellow's 0.75 kept right of it
    dev_->EndScene();
    dev_->SetDepthStencilSurface(nullptr);
    ds->Release();
}

TEST_F(Depth, UntransformedVerticesGoThroughTheCameraAndTheNearPlane) {
    Surface* ds = nullptr;
    ASSERT_EQ(dev_->CreateDepthStencilSurface(64, 32, FMT_D24S8, 0, 0, 1, &ds), OK);
    dev_->SetDepthStencilSurface(ds);
    dev_->BeginScene();
    dev_->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    states_2d();
    dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    dev_->SetRenderState(RS_ZENABLE, ZB_TRUE);
    dev_->SetRenderState(RS_ZWRITEENABLE, 1);
    // Looking along +z with a near plane at 1 and a far plane at 101; x is halved for the 2:1 target.
    const float q = 101.0f / 100.0f;
    const Matrix proj{{{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, q, 1}, {0, 0, -q, 0}}};
    const Matrix world{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-5, 2.5f, 0, 1}}}; // moved left and up
    const Matrix id{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    dev_->SetTransform(TS_PROJECTION, &proj);
    dev_->SetTransform(TS_VIEW, &id);
    struct Xyz {
        float x, y, z;
        Color c;
    };
    auto square = [&](float half, float z, Color c) {
        const Xyz v[4] = {{-half, half, z, c}, {half, half, z, c}, {half, -half, z, c}, {-half, -half, z, c}};
        dev_->SetFVF(FVF_XYZ | FVF_DIFFUSE);
        ASSERT_EQ(dev_->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, v, sizeof(Xyz)), OK);
    };
    // Red: x -10..0, y -2.5..7.5 at depth 10 lands on x 16..32, rows 4..20; blue: +-10 at depth 20 on x 24..40,
    // rows 8..24, behind the red where they meet.
    dev_->SetTransform(TS_WORLD, &world);
    square(5, 10, kRed);
    dev_->SetTransform(TS_WORLD, &id);
    square(10, 20, kBlue);
    // Nearer than the near plane: clipped away.
    square(100, 0.5f, kGreen);
    dev_->EndScene();
    auto px = read_back_buffer();
    EXPECT_EQ(px[16 * 64 + 20], kRed);
    EXPECT_EQ(px[16 * 64 + 28], kRed);
    EXPECT_EQ(px[16 * 64 + 36], kBlue);
    EXPECT_EQ(px[6 * 64 + 20], kRed); // y points up: moved up is nearer the top row
    EXPECT_EQ(px[22 * 64 + 20], 0xFF000000u);
    EXPECT_EQ(px[22 * 64 + 28], kBlue);
    EXPECT_EQ(px[6 * 64 + 36], 0xFF000000u);
    EXPECT_EQ(px[16 * 64 + 12], 0xFF000000u);
    dev_->SetDepthStencilSurface(nullptr);
    ds->Release();
}

TEST_F(Depth, FourStagesCombineInTurn) {
    Texture* t[4] = {texture(1, 1, {argb(255, 255, 255, 128)}), texture(1, 1, {argb(255, 128, 255, 255)}),
                     texture(1, 1, {argb(255, 255, 128, 255)}), texture(1, 1, {argb(128, 255, 255, 255)})};
    dev_->BeginScene();
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    states_2d();
    // Over black, alpha blending shows the alpha the stages made.
    dev_->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    dev_->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    for (uint32_t s = 0; s < 4; s++) {
        dev_->SetTexture(s, t[s]);
        dev_->SetTextureStageState(s, TSS_COLOROP, TOP_MODULATE);
        dev_->SetTextureStageState(s, TSS_ALPHAOP, TOP_MODULATE);
    }
    draw_quad(-0.5f, -0.5f, 31.5f, 31.5f, 0xFFFFFFFFu);
    dev_->SetTextureStageState(2, TSS_COLOROP, TOP_DISABLE); // stages 2 and 3 drop out
    draw_quad(31.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    dev_->EndScene();
    auto px = read_back_buffer();
    auto near = [](Color got, Color want) {
        for (int s : {0, 8, 16})
            if (std::abs(static_cast<int>(ch(got, s)) - static_cast<int>(ch(want, s))) > 1) return false;
        return true;
    };
    EXPECT_TRUE(near(px[5 * 64 + 5], argb(255, 64, 64, 64))) << std::hex << px[5 * 64 + 5]; // 128 at alpha 128
    EXPECT_TRUE(near(px[5 * 64 + 40], argb(255, 128, 255, 128))) << std::hex << px[5 * 64 + 40];
    for (uint32_t s = 0; s < 4; s++) {
        dev_->SetTexture(s, nullptr);
        t[s]->Release();
    }
}

TEST_F(Depth, APointOnAPixelCornerLightsThePixelUpAndLeftOfIt) {
    struct V {
        float x, y, z, rhw;
        uint32_t color;
    } points[3] = {{9.5f, 4.5f, 0, 1, kRed}, {20.4f, 10.6f, 0, 1, kGreen}, {30, 20, 0, 1, kBlue}};
    dev_->BeginScene();
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    states_2d();
    dev_->SetFVF(FVF_XYZRHW | FVF_DIFFUSE);
    ASSERT_EQ(dev_->DrawPrimitiveUP(PT_POINTLIST, 3, points, sizeof(V)), OK);
    dev_->EndScene();
    auto px = read_back_buffer();
    int lit = 0;
    for (Color c : px) lit += (c & 0xFFFFFF) != 0;
    EXPECT_EQ(lit, 3);
    EXPECT_EQ(px[4 * 64 + 9], kRed);
    EXPECT_EQ(px[11 * 64 + 20], kGreen);
    EXPECT_EQ(px[20 * 64 + 30], kBlue);
}

} // namespace
