// The batches on the real OpenGL device: a ring of four segments, a cylinder band and a ribbon against reference
// pictures (QX_UPDATE_GOLDEN=1 writes them anew); a 3D triangle batch and a 3D sprite billboard placed by their
// world matrices and seen through a camera, where a hand computation puts them, with depth testing on; and the
// eight batch families of the device-loss sequence drawing the same pixels after a loss as before it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "gfx/line2d.hpp"
#include "gfx/line3d.hpp"
#include "gfx/point2d.hpp"
#include "gfx/point3d.hpp"
#include "gfx/primitive2d.hpp"
#include "gfx/primitive3d.hpp"
#include "gfx/sprite2d.hpp"
#include "gfx/sprite3d.hpp"
#include "gfx/surface.hpp"
#include "gfx/texture.hpp"
#include "png_file.hpp"
#include "screen_capture.hpp"

namespace {

namespace gpu = plat::gpu;

constexpr uint32_t kW = 1280, kH = 720;

struct BatchPixels : EngineFixture {
    bool real_device() const override { return true; }

    void TearDown() override {
        for (CBaseObject* o : made) o->Release();
        made.clear();
        EngineFixture::TearDown();
    }
    template <typename T> T* keep(T* o) {
        EXPECT_NE(o, nullptr);
        if (o) made.push_back(o);
        return o;
    }

    // A managed 64 x 64 picture whose texels differ: red across, green down, blue in 8 x 8 checks.
    CTexture* picture() {
        CTexture* t = keep(texture_mgr->CreateEx(64, 64, 1, 0, gpu::FMT_A8R8G8B8, gpu::POOL_MANAGED));
        void* bits = nullptr;
        int32_t pitch = 0;
        EXPECT_TRUE(t->Lock(nullptr, &bits, &pitch, nullptr, nullptr, nullptr));
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                const uint32_t blue = ((x / 8 + y / 8) % 2) ? 255 : 60;
                const uint32_t c = 0xFF000000u | (x * 4 << 16) | (y * 4 << 8) | blue;
                std::memcpy(static_cast<uint8_t*>(bits) + y * pitch + x * 4, &c, 4);
            }
        t->Unlock();
        return t;
    }

    // Clears (and the depth surface, when one is set), draws in one scene, reads the back buffer (ARGB, rows top
    // first, opaque).
    template <typename Draw> std::vector<uint32_t> frame(Draw draw, bool depth = false) {
        Game3D::SetFilter(false);
        Game3D::SetBlendMode(1);
        Game3D::device->Clear(0, nullptr, gpu::CLEAR_TARGET | (depth ? gpu::CLEAR_ZBUFFER : 0), 0xFF000000, 1.0f, 0);
        EXPECT_TRUE(Game3D::BeginScene());
        draw();
        Game3D::EndScene();
        std::vector<uint32_t> px(kW * kH);
        gpu::LockedRect lr{};
        EXPECT_TRUE(gpu::succeeded(Game3D::backBuffer->LockRect(&lr, nullptr, gpu::LOCK_READONLY)));
        for (uint32_t y = 0; y < kH; ++y)
            std::memcpy(&px[y * kW], static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, kW * 4);
        Game3D::backBuffer->UnlockRect();
        for (uint32_t& p : px) p |= 0xFF000000u;
        return px;
    }

    // A camera at the origin looking along +z: near plane 1, far plane 1,001, a quarter turn high, the 16:9 screen.
    static void camera() {
        const float q = 1001.0f / 1000.0f;
        const gpu::Matrix proj{{{720.0f / 1280.0f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, q, 1}, {0, 0, -q, 0}}};
        const gpu::Matrix id{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        Game3D::device->SetTransform(gpu::TS_PROJECTION, &proj);
        Game3D::device->SetTransform(gpu::TS_VIEW, &id);
    }

    // Where a world point lands on the screen through that camera.
    static void project(float x, float y, float z, int* px, int* py) {
        *px = static_cast<int>(std::floor((720.0f / 1280.0f * x / z + 1) * 0.5f * kW));
        *py = static_cast<int>(std::floor((1 - y / z) * 0.5f * kH));
    }

    std::vector<CBaseObject*> made;
};

std::string golden_path(const std::string& name) {
    return std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/fixtures/gfx/" + name + ".png";
}

// The part of the frame at (x0, y0) of w x h as RGBA rows, also written into the test output folder.
std::vector<uint8_t> save_for_looking(const std::vector<uint32_t>& px, int x0, int y0, int w, int h,
                                      const std::string& name) {
    std::vector<uint8_t> rgba;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t p = px[y * kW + x];
            rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
        }
    const char* out_dir = std::getenv("TEST_OUTPUT_DIR");
    write_png(std::string(out_dir ? out_dir : ".") + "/" + name + "_drawn.png", w, h, rgba);
    return rgba;
}

// The part of the frame against its reference picture, pixel for pixel.
void expect_matches_reference(const std::vector<uint32_t>& px, int x0, int y0, int w, int h, const std::string& name) {
    const std::vector<uint8_t> rgba = save_for_looking(px, x0, y0, w, h, name);
    if (std::getenv("QX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(write_png(golden_path(name), w, h, rgba));
        return;
    }
    EXPECT_TRUE(matches_golden(rgba, w, h, golden_path(name))) << name;
}

bool black(uint32_t p) {
    return (p & 0xFFFFFF) == 0;
}

TEST_F(BatchPixels, RingBandAndRibbonMatchTheirReferencePictures) {
    CTexture* t = picture();
    CSprite2D* s = keep(sprite2D_mgr->Create(512, 1, false));
    s->SetTexture(0, t);
    const SpriteRect whole[1] = {{0, 0, 64, 64}};
    const float xs[5] = {420, 460, 500, 540, 580}, ys[5] = {150, 80, 120, 60, 110}, zs[5] = {0, 0, 0, 0, 0};
    const float half[5] = {6, 10, 14, 10, 6};
    const int32_t angles[5] = {-10000, 8000, -8000, 8000, -4000};
    const uint32_t colors[5] = {0xFFFFFFFF, 0xFFFFC0C0, 0xFFFFFFFF, 0xFFC0C0FF, 0xFFFFFFFF};
    const std::vector<uint32_t> px = frame([&] {
        s->DrawRing(100, 100, 0, whole, 40, 90, 0xFFFFFFFF, 0xFF8080FF, 4, 1.0f, 1);
        s->DrawCylinderRotate3D(300, 100, 32768, whole, 80, 60, 0xFFFFFFFF, 12, 12000, 0, 0, 1.0f, 1);
        s->DrawStrip(xs, ys, zs, half, angles, colors, 5, whole[0]);
        s->Flush();
        s->Render();
    });
    expect_matches_reference(px, 0, 0, 200, 200, "ring_4");
    expect_matches_reference(px, 200, 0, 200, 200, "cylinder_band");
    expect_matches_reference(px, 400, 0, 200, 200, "strip");

    // Four straight segments: a square band turned on its corner, its hole and what lies beyond it black.
    for (int a = 0; a < 360; a += 45) {
        const double r = a * M_PI / 180, corner = a % 90 == 0 ? 1.0 : std::sqrt(0.5);
        auto at = [&](double radius) {
            radius *= corner;
            return px[static_cast<int>(std::lround(100 - radius * std::cos(r))) * kW +
                      static_cast<int>(std::lround(100 + radius * std::sin(r)))];
        };
        EXPECT_TRUE(black(at(36))) << a;
        EXPECT_FALSE(black(at(65))) << a;
        EXPECT_TRUE(black(at(94))) << a;
    }
}

TEST_F(BatchPixels, ATriangleAndABillboardLandWhereTheCameraPutsThemNearerFirst) {
    CSurface* depth = keep(surface_mgr->CreateDepthStencil(kW, kH, 2));
    ASSERT_NE(depth, nullptr);
    depth->SetDepthStencil();
    Game3D::SetRenderState(gpu::RS_ZENABLE, 1);
    Game3D::SetRenderState(gpu::RS_ZWRITEENABLE, 1);

    // A red triangle scaled by 2 and placed at (2, 0, 10): corners (0, -2), (4, -2), (2, 2) at depth 10.
    CPrimitive3D* tri = keep(primitive3D_mgr->Create(3, 0));
    const Vertex3D corners[3] = {{-1, -1, 0, 0xFFFF0000, {}}, {1, -1, 0, 0xFFFF0000, {}}, {0, 1, 0, 0xFFFF0000, {}}};
    ASSERT_TRUE(tri->Push(corners, 1));
    tri->position[0] = 2, tri->position[2] = 10;
    tri->scale[0] = tri->scale[1] = 2;
    tri->BuildMatrix();

    // A green 4 x 4 billboard facing the camera, its batch placed at depth 20, drawn after the triangle.
    CTexture* t = keep(texture_mgr->CreateEx(64, 64, 1, 0, gpu::FMT_A8R8G8B8, gpu::POOL_MANAGED));
    t->Fill(0xFF00FF00);
    CSprite3D* board = keep(sprite3D_mgr->Create(6, 1));
    board->SetTexture(0, t);
    board->position[2] = 20;
    board->BuildMatrix();
    const SpriteRect whole[1] = {{0, 0, 64, 64}};
    CStyle facing;
    board->DrawRect(facing, 0, 0, 0, 4, 4, whole, 0xFFFFFFFF, 1);

    const std::vector<uint32_t> px = frame(
        [&] {
            camera();
            tri->Flush();
            tri->Render();
            board->Flush();
            board->Render();
        },
        true);
    auto probe = [&](float x, float y, float z) {
        int sx = 0, sy = 0;
        project(x, y, z, &sx, &sy);
        return px[sy * kW + sx] & 0xFFFFFF;
    };
    EXPECT_EQ(probe(2, -0.5f, 10), 0xFF0000u);    // inside the triangle
    EXPECT_EQ(probe(2, 1.8f, 10), 0xFF0000u);     // just below its apex
    EXPECT_EQ(probe(2, 2.3f, 10), 0u);            // just above it
    EXPECT_EQ(probe(4.3f, -1.5f, 10), 0u);        // right of it
    EXPECT_EQ(probe(-1.5f, 0, 20), 0x00FF00u);    // the billboard alone
    EXPECT_EQ(probe(-1.9f, 1.9f, 20), 0x00FF00u); // near its corner
    EXPECT_EQ(probe(-2.2f, 0, 20), 0u);           // past its left edge
    EXPECT_EQ(probe(-1, 2.2f, 20), 0u);           // above it
    EXPECT_EQ(probe(0.8f, -0.8f, 10), 0xFF0000u); // both: the nearer triangle, though drawn first

    Game3D::RestoreDepthStencil();
}

TEST_F(BatchPixels, EveryBatchFamilyDrawsTheSamePixelsAfterADeviceLoss) {
    CTexture* t = picture();
    const SpriteRect whole[1] = {{0, 0, 64, 64}};
    CSprite2D* s2 = keep(sprite2D_mgr->Create(64, 1, false));
    s2->SetTexture(0, t);
    s2->DrawRectRotate({40, 300, 128, 96}, 0, whole, 0xFFFFFFFF, 3000, 1, 0, 0);
    CPrimitive2D* p2 = keep(primitive2D_mgr->Create(3, 0, false));
    ScreenVertex tri[3] = {};
    const float txy[3][2] = {{220, 300}, {320, 320}, {240, 400}};
    for (int i = 0; i < 3; ++i) tri[i] = {txy[i][0], txy[i][1], 0, 1, 0xFF20C0A0u, {}};
    p2->Push(tri, 1);
    CLine2D* l2 = keep(line2D_mgr->Create(16));
    ScreenVertex line[4] = {};
    line[0] = {360, 300, 0, 1, 0xFFFFFF00u, {}}, line[1] = {460, 380, 0, 1, 0xFFFF00FFu, {}};
    line[2] = {360, 380, 0, 1, 0xFF00FFFFu, {}}, line[3] = {460, 300, 0, 1, 0xFFFFFFFFu, {}};
    l2->Push(line, 2);
    CPoint2D* d2 = keep(point2D_mgr->Create(64));
    for (int i = 0; i < 20; ++i) {
        const ScreenVertex dot{static_cast<float>(500 + 5 * i), static_cast<float>(300 + 3 * i), 0, 1, 0xFFFF8000u, {}};
        d2->Push(&dot, 1);
    }
    CSprite3D* s3 = keep(sprite3D_mgr->Create(6, 1));
    s3->SetTexture(0, t);
    s3->position[0] = -6, s3->position[1] = -2, s3->position[2] = 12;
    s3->BuildMatrix();
    CStyle facing;
    s3->DrawRect(facing, 0, 0, 0, 3, 2, whole, 0xFFFFFFFF, 1);
    CPrimitive3D* p3 = keep(primitive3D_mgr->Create(3, 0));
    const Vertex3D corners[3] = {
        {-3, -4, 12, 0xFF4080FF, {}}, {-1, -4, 12, 0xFF4080FF, {}}, {-2, -2, 12, 0xFFFFFFFF, {}}};
    p3->Push(corners, 1);
    CLine3D* l3 = keep(line3D_mgr->Create(8));
    const Vertex3D seg[2] = {{0, -4, 12, 0xFFFF4040, {}}, {3, -1, 12, 0xFF40FF40, {}}};
    l3->Push(seg, 1);
    CPoint3D* d3 = keep(point3D_mgr->Create(16));
    for (int i = 0; i < 10; ++i) {
        const Vertex3D dot{3.5f + 0.3f * static_cast<float>(i), -4, 12, 0xFFFFFFFF, {}};
        d3->Push(&dot, 1);
    }
    // The plain batches draw in their vertex colours: the sprites' texture is taken off stage 0 after them.
    auto draw_all = [&] {
        camera();
        s2->Render();
        p2->SetTexture(0, nullptr);
        p2->Render();
        l2->Render();
        d2->Render();
        s3->Render();
        p3->SetTexture(0, nullptr);
        p3->Render();
        l3->Render();
        d3->Render();
    };
    for (CPrimitive2DBase* b : std::initializer_list<CPrimitive2DBase*>{s2, p2, l2, d2}) b->Flush();
    for (CPrimitive3DBase* b : std::initializer_list<CPrimitive3DBase*>{s3, p3, l3, d3}) b->Flush();
    const std::vector<uint32_t> before = frame(draw_all);

    // Each family left something on the screen where it was placed.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto lit_in = [&](int l, int t, int r, int b) {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += !black(before[y * kW + x]);
        return n;
    };
    EXPECT_GT(lit_in(90, 330, 120, 360), 800) << "2D sprite";
    EXPECT_GT(lit_in(250, 330, 270, 350), 300) << "2D primitive";
    EXPECT_GT(lit_in(360, 300, 461, 381), 150) << "2D lines";
    EXPECT_EQ(lit_in(495, 295, 600, 360), 20) << "2D points";
    project(-7.5f, -1, 12, &x0, &y0), project(-4.5f, -3, 12, &x1, &y1);
    EXPECT_GT(lit_in(x0 + 2, y0 + 2, x1 - 2, y1 - 2), 1000) << "3D sprite";
    project(-2.2f, -3, 12, &x0, &y0), project(-1.8f, -3.5f, 12, &x1, &y1);
    EXPECT_GT(lit_in(x0, y0, x1, y1), 50) << "3D triangles";
    project(0, -1, 12, &x0, &y0), project(3, -4, 12, &x1, &y1);
    EXPECT_GT(lit_in(x0, y0, x1 + 1, y1 + 1), 60) << "3D lines";
    project(3.4f, -3.9f, 12, &x0, &y0), project(6.4f, -4.1f, 12, &x1, &y1);
    EXPECT_EQ(lit_in(x0, y0, x1, y1 + 1), 10) << "3D points";

    save_for_looking(before, 0, 280, 900, 280, "families_before_loss");

    gpu::simulate_device_loss(Game3D::device, 0);
    Game3D::Present();                // finds the loss and recovers: every family was told of the loss and of the reset
    EXPECT_TRUE(boxes.boxes.empty()); // the reset found no vertex buffer left in the default pool
    for (CPrimitive2DBase* b : std::initializer_list<CPrimitive2DBase*>{s2, p2, l2, d2}) EXPECT_NE(b->buffer, nullptr);
    for (CPrimitive3DBase* b : std::initializer_list<CPrimitive3DBase*>{s3, p3, l3, d3})
        EXPECT_NE(b->vertexBuffer, nullptr);
    const std::vector<uint32_t> after = frame(draw_all);
    int differ = 0;
    for (size_t i = 0; i < before.size(); ++i) differ += before[i] != after[i];
    EXPECT_EQ(differ, 0);
}

} // namespace
