// The 2D sprite batch on the null device: the triangles each of its thirteen drawing operations hands to the
// batch (positions, depths, colours and texture coordinates worked out by hand), the texture-coordinate rule with
// the texel offset and the stage count, the stage textures' references, and the four stages bound at rendering.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "gfx/sprite2d.hpp"
#include "gfx/texture.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

namespace gpu = plat::gpu;

// A sprite batch that keeps a copy of every triangle its operations push.
struct RecordingSprite : CSprite2D {
    explicit RecordingSprite(CBaseMgr* m) : CSprite2D(m) {}
    bool Push(const ScreenVertex* v, uint32_t triangles) override {
        pushed_vertices.insert(pushed_vertices.end(), v, v + 3 * triangles);
        return CSprite2D::Push(v, triangles);
    }
    std::vector<ScreenVertex> pushed_vertices;
};

struct Sprite2DTest : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        Game3D::SetFilter(false); // texel offset 0
        sprite = new RecordingSprite(sprite2D_mgr);
        ASSERT_TRUE(sprite->CPrimitive2D::Create(1024, 2, false));
        picture = texture_mgr->Create(64, 64, 12);
        wide = texture_mgr->Create(128, 32, 12);
        ASSERT_TRUE(picture && wide);
    }
    void TearDown() override {
        sprite->Release();
        picture->Release();
        wide->Release();
        EngineFixture::TearDown();
    }
    RecordingSprite* sprite = nullptr;
    CTexture* picture = nullptr;
    CTexture* wide = nullptr;
};

constexpr uint32_t kC1 = 0xFF102030, kC2 = 0x80405060;
const SpriteRect kSources[2] = {{0, 0, 32, 32}, {64, 0, 64, 16}};

// One vertex of a case: where it lies, its colour and stage 0's coordinates.
struct Expect {
    size_t index;
    float x, y, z;
    uint32_t color;
    float u, v;
};

struct Case {
    const char* name;
    std::function<void(CSprite2D&)> draw;
    size_t vertices;
    std::vector<Expect> expect;
};

TEST_F(Sprite2DTest, EachDrawingOperationQueuesTheVerticesOfItsShape) {
    const float xs[3] = {0, 10, 20}, ys[3] = {50, 50, 50}, zs[3] = {7, 8, 9}, half[3] = {5, 5, 5};
    const int32_t angles[3] = {0, 0, 0};
    const uint32_t colors[3] = {1, 2, 3};
    const TriangleVertex tri[3] = {{0, 0, 4, 1, 11, 0, 0}, {30, 0, 5, 1, 12, 32, 0}, {0, 30, 6, 1, 13, 0, 16}};
    CMatrix matrix;
    matrix.Scaling(2, 2, 1);
    matrix.at(3, 0) = 100, matrix.at(3, 1) = 50, matrix.at(3, 2) = 7;

    const std::vector<Case> cases = {
        {"DrawRect",
         [](CSprite2D& s) {
             s.DrawRect({10, 20, 30, 40}, 5, kSources, kC1, 1);
         },
         6,
         {{0, 10, 20, 5, kC1, 0, 0},
          {1, 40, 20, 5, kC1, 0.5f, 0},
          {2, 40, 60, 5, kC1, 0.5f, 0.5f},
          {3, 40, 60, 5, kC1, 0.5f, 0.5f},
          {4, 10, 60, 5, kC1, 0, 0.5f},
          {5, 10, 20, 5, kC1, 0, 0}}},
        // A quarter turn clockwise about the centre (10, 5), then about a centre moved 5 to the right.
        {"DrawRectRotate",
         [](CSprite2D& s) {
             s.DrawRectRotate({0, 0, 20, 10}, 0, kSources, kC1, 16384, 1, 0, 0);
         },
         6,
         {{0, 15, -5, 0, kC1, 0, 0}, {1, 15, 15, 0, kC1, 0.5f, 0}, {2, 5, 15, 0, kC1, 0.5f, 0.5f}}},
        {"DrawRectRotate offset",
         [](CSprite2D& s) {
             s.DrawRectRotate({0, 0, 20, 10}, 0, kSources, kC1, 16384, 1, 5, 0);
         },
         6,
         {{0, 20, -10, 0, kC1, 0, 0}}},
        // A quarter turn about z maps an offset (x, y) to (y, -x).
        {"DrawRectRotate3D",
         [](CSprite2D& s) {
             s.DrawRectRotate3D({0, 0, 20, 10}, 100, kSources, kC1, 0, 0, 16384, 1);
         },
         6,
         {{0, 5, 15, 100, kC1, 0, 0}, {1, 5, -5, 100, kC1, 0.5f, 0}, {4, 15, 15, 100, kC1, 0, 0.5f}}},
        // A quarter turn about x maps (x, y, z) to (x, z, -y): the depth takes the turned height.
        {"DrawRectRotate3D about x",
         [](CSprite2D& s) {
             s.DrawRectRotate3D({0, 0, 20, 10}, 100, kSources, kC1, 16384, 0, 0, 1);
         },
         6,
         {{0, 0, 5, 105, kC1, 0, 0}, {2, 20, 5, 95, kC1, 0.5f, 0.5f}}},
        // Stage 0's source size (32 x 32) about the origin, scaled by 2 and moved.
        {"DrawRectMatrix",
         [&](CSprite2D& s) { s.DrawRectMatrix(matrix, kSources, kC1, 1); },
         6,
         {{0, 68, 18, 7, kC1, 0, 0}, {2, 132, 82, 7, kC1, 0.5f, 0.5f}}},
        // Segment 0 of four: from straight above the centre to right of it; V scaled by the factor 0.5.
        {"DrawRing",
         [](CSprite2D& s) { s.DrawRing(100, 100, 3, kSources, 10, 20, kC1, kC2, 4, 0.5f, 1); },
         24,
         {{0, 100, 80, 3, kC2, 0, 0.25f},
          {1, 120, 100, 3, kC2, 0, 0},
          {2, 110, 100, 3, kC1, 0.5f, 0},
          {4, 100, 90, 3, kC1, 0.5f, 0.25f},
          {6, 120, 100, 3, kC2, 0, 0.25f}, // segment 1 starts where segment 0 ended
          {18, 80, 100, 3, kC2, 0, 0.25f},
          {19, 100, 80, 3, kC2, 0, 0}}}, // segment 3 ends back above the centre
        {"DrawRingAngle",
         [](CSprite2D& s) { s.DrawRingAngle(100, 100, 3, kSources, 10, 20, kC1, kC2, 4, 16384, 1.0f, 1); },
         24,
         {{0, 120, 100, 3, kC2, 0, 0.5f}, {1, 100, 120, 3, kC2, 0, 0}}},
        {"DrawRingRotate3D",
         [](CSprite2D& s) { s.DrawRingRotate3D(100, 100, 3, kSources, 10, 20, kC1, kC2, 4, 0, 0, 16384, 1.0f, 1); },
         24,
         {{0, 80, 100, 3, kC2, 0, 0.5f}, {2, 100, 90, 3, kC1, 0.5f, 0}}},
        // The band's edges half the height below and above the depth; the start's high corner takes left-top.
        {"DrawCylinder",
         [](CSprite2D& s) { s.DrawCylinder(100, 100, 1000, kSources, 10, 200, kC1, 4, 1.0f, 1); },
         24,
         {{0, 100, 90, 900, kC1, 0.5f, 0},
          {1, 100, 90, 1100, kC1, 0, 0},
          {2, 110, 100, 1100, kC1, 0, 0.5f},
          {4, 110, 100, 900, kC1, 0.5f, 0.5f}}},
        {"DrawCylinderAngle",
         [](CSprite2D& s) { s.DrawCylinderAngle(100, 100, 1000, kSources, 10, 200, kC1, 4, 16384, 1.0f, 1); },
         24,
         {{0, 110, 100, 900, kC1, 0.5f, 0}, {2, 100, 110, 1100, kC1, 0, 0.5f}}},
        {"DrawCylinderRotate3D",
         [](CSprite2D& s) { s.DrawCylinderRotate3D(100, 100, 1000, kSources, 10, 200, kC1, 4, 16384, 0, 0, 1.0f, 1); },
         24,
         {{0, 100, 0, 1010, kC1, 0, 0.5f},
          {1, 110, 0, 1000, kC1, 0, 0},
          {2, 110, 200, 1000, kC1, 0.5f, 0},
          {4, 100, 200, 1010, kC1, 0.5f, 0.5f}}},
        // No turn: the vertices where they lie, stage 0's pixel positions without texel offset.
        {"DrawTriangleRotate",
         [&](CSprite2D& s) { s.DrawTriangleRotate(tri, 0, 1); },
         3,
         {{0, 0, 0, 4, 11, 0, 0}, {1, 30, 0, 5, 12, 0.5f, 0}, {2, 0, 30, 6, 13, 0, 0.25f}}},
        // Half a turn about the centroid (10, 10).
        {"DrawTriangleRotate half",
         [&](CSprite2D& s) { s.DrawTriangleRotate(tri, 32768, 1); },
         3,
         {{0, 20, 20, 4, 11, 0, 0}, {1, -10, 20, 5, 12, 0.5f, 0}}},
        {"DrawTriangleRotate3D",
         [&](CSprite2D& s) { s.DrawTriangleRotate3D(tri, 0, 0, 16384, 1); },
         3,
         {{0, 0, 20, 4, 11, 0, 0}, {1, 0, -10, 5, 12, 0.5f, 0}}},
        // Three points: two segments of two triangles, the middle point halfway down the source.
        {"DrawStrip",
         [&](CSprite2D& s) { s.DrawStrip(xs, ys, zs, half, angles, colors, 3, kSources[0]); },
         12,
         {{0, 0, 45, 7, 1, 0, 0},
          {1, 0, 55, 7, 1, 0.5f, 0},
          {2, 10, 45, 8, 2, 0, 0.25f},
          {4, 10, 55, 8, 2, 0.5f, 0.25f},
          {5, 0, 55, 7, 1, 0.5f, 0},
          {10, 20, 55, 9, 3, 0.5f, 0.5f}}},
    };

    sprite->SetTexture(0, picture);
    for (const Case& c : cases) {
        sprite->pushed_vertices.clear();
        c.draw(*sprite);
        const std::vector<ScreenVertex>& got = sprite->pushed_vertices;
        ASSERT_EQ(got.size(), c.vertices) << c.name;
        for (const Expect& e : c.expect) {
            const ScreenVertex& v = got[e.index];
            const std::string at = std::string(c.name) + " vertex " + std::to_string(e.index);
            EXPECT_NEAR(v.x, e.x, 1e-3f) << at;
            EXPECT_NEAR(v.y, e.y, 1e-3f) << at;
            EXPECT_NEAR(v.z, e.z, 1e-3f) << at;
            EXPECT_EQ(v.rhw, 1.0f) << at;
            EXPECT_EQ(v.color, e.color) << at;
            EXPECT_FLOAT_EQ(v.uv[0][0], e.u) << at;
            EXPECT_FLOAT_EQ(v.uv[0][1], e.v) << at;
            for (int s = 1; s < 4; ++s) EXPECT_EQ(v.uv[s][0] + v.uv[s][1], 0.0f) << at << " stage " << s;
        }
    }
}

TEST_F(Sprite2DTest, SegmentAnglesTruncateAndEmptyShapesPushNothing) {
    EXPECT_EQ(segment_angle(1, 3), 21845);
    EXPECT_EQ(segment_angle(2, 3), 43690);
    EXPECT_EQ(segment_angle(3, 3), 65536); // read as 0: the last segment closes the ring
    sprite->DrawRing(0, 0, 0, kSources, 10, 20, kC1, kC2, 3, 1.0f, 1);
    ASSERT_EQ(sprite->pushed_vertices.size(), 18u);
    EXPECT_NEAR(sprite->pushed_vertices[13].x, 0.0f, 1e-4f); // segment 2's second corner: straight up again
    EXPECT_NEAR(sprite->pushed_vertices[13].y, -20.0f, 1e-4f);

    sprite->pushed_vertices.clear();
    const float one[1] = {0};
    const int32_t angle[1] = {0};
    const uint32_t color[1] = {0};
    sprite->DrawRing(0, 0, 0, kSources, 10, 20, kC1, kC2, 0, 1.0f, 1);
    sprite->DrawCylinder(0, 0, 0, kSources, 10, 20, kC1, -2, 1.0f, 1);
    sprite->DrawStrip(one, one, one, one, angle, color, 1, kSources[0]);
    EXPECT_TRUE(sprite->pushed_vertices.empty());
}

TEST_F(Sprite2DTest, CoordinatesFollowTheTexelOffsetAndTheStagesThatKeepATexture) {
    // Linear filtering: half a texel in from each side of the source.
    Game3D::SetFilter(true);
    sprite->SetTexture(0, picture);
    sprite->DrawRect({10, 20, 30, 40}, 0, kSources, kC1, 1);
    EXPECT_FLOAT_EQ(sprite->pushed_vertices[0].uv[0][0], 0.5f / 64);
    EXPECT_FLOAT_EQ(sprite->pushed_vertices[2].uv[0][1], 31.5f / 64);
    Game3D::SetFilter(false);

    // Two stages asked for, only stage 1 textured: stage 0 stays at zero, stage 1 follows its own rectangle.
    sprite->SetTexture(0, nullptr);
    sprite->SetTexture(1, wide);
    sprite->pushed_vertices.clear();
    sprite->DrawRect({0, 0, 8, 8}, 0, kSources, kC1, 2);
    const ScreenVertex& rb = sprite->pushed_vertices[2];
    EXPECT_EQ(rb.uv[0][0], 0.0f);
    EXPECT_EQ(rb.uv[0][1], 0.0f);
    EXPECT_FLOAT_EQ(rb.uv[1][0], 1.0f); // (64 + 64) / 128
    EXPECT_FLOAT_EQ(rb.uv[1][1], 0.5f); // 16 / 32
    EXPECT_FLOAT_EQ(sprite->pushed_vertices[0].uv[1][0], 0.5f);

    // A stage beyond the count gets zeros although it keeps a texture.
    sprite->pushed_vertices.clear();
    sprite->DrawRect({0, 0, 8, 8}, 0, kSources, kC1, 1);
    EXPECT_EQ(sprite->pushed_vertices[2].uv[1][0], 0.0f);
}

TEST_F(Sprite2DTest, StagesHoldTheirTexturesAndRenderBindsAllFour) {
    const int32_t before = picture->refCount;
    sprite->SetTexture(0, picture);
    EXPECT_EQ(picture->refCount, before + 1);
    sprite->SetTexture(4, wide); // no such stage
    EXPECT_EQ(wide->refCount, 1);
    sprite->SetTexture(0, wide); // the replaced texture is let go
    EXPECT_EQ(picture->refCount, before);
    sprite->SetTexture(2, picture);

    auto* dev = gpu::as_null_device(Game3D::device);
    dev->clear_draws();
    sprite->DrawRect({10, 20, 30, 40}, 0, kSources, kC1, 1);
    sprite->Flush();
    sprite->Render();
    ASSERT_EQ(dev->draws().size(), 1u);
    const gpu::DrawRecord& d = dev->draws()[0];
    EXPECT_EQ(d.type, gpu::PT_TRIANGLELIST);
    EXPECT_EQ(d.vertex_count, 6u);
    EXPECT_EQ(d.stride, 36u); // type 2: two coordinate pairs kept
    EXPECT_EQ(d.textures[0], wide->texture);
    EXPECT_EQ(d.textures[1], nullptr);
    EXPECT_EQ(d.textures[2], picture->texture);
    EXPECT_EQ(Game3D::stageTextures[2], picture); // the blitters' bind cache says what the stages hold

    // An empty batch binds its stages and draws nothing.
    dev->clear_draws();
    sprite->Clear();
    sprite->SetTexture(2, nullptr);
    sprite->Render();
    EXPECT_TRUE(dev->draws().empty());
    gpu::Texture* bound = nullptr;
    Game3D::device->GetTexture(2, &bound);
    EXPECT_EQ(bound, nullptr);

    // Device objects name device results as the device layer does, from a buffer of their own.
    const char* text = sprite->GetErrorText(gpu::ERR_DEVICELOST);
    EXPECT_STREQ(text, Game3D::GetErrorText(gpu::ERR_DEVICELOST));
    EXPECT_NE(text, Game3D::GetErrorText(gpu::ERR_DEVICELOST));
}

} // namespace
