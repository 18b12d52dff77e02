// The 3D triangle batch and the 3D sprite batch on the null device: capacity and the vertex types' kept bytes, an
// empty batch that sets nothing, and the sprite quads, rings, bands and ribbons worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "gfx/primitive3d.hpp"
#include "gfx/sprite3d.hpp"
#include "gfx/texture.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

namespace gpu = plat::gpu;

using Primitive3DTest = EngineFixture;

// Coordinate set s holds (s + 1, -(s + 1)), for instance (3, -3) for set 2. All the sets differ,
// so a copy from the wrong offset shows up in a byte comparison.
Vertex3D rec(float x, float y, float z, uint32_t color) {
    Vertex3D v{};
    v.x = x, v.y = y, v.z = z, v.color = color;
    for (int s = 0; s < 4; ++s) v.uv[s][0] = static_cast<float>(s + 1), v.uv[s][1] = -static_cast<float>(s + 1);
    return v;
}

TEST_F(Primitive3DTest, ACapacityOfSixTakesTwoTrianglesAndCountsTheThird) {
    CPrimitive3D* p = primitive3D_mgr->Create(6, 0);
    ASSERT_NE(p, nullptr);
    Vertex3D tris[9];
    for (int i = 0; i < 9; ++i) tris[i] = rec(static_cast<float>(i), 0, 0, static_cast<uint32_t>(i));
    // Pushing zero triangles succeeds and counts nothing. The next push brings nine vertices for
    // six places: two triangles are stored, and all nine are counted.
    EXPECT_TRUE(p->Push(tris, 0));
    EXPECT_FALSE(p->Push(tris, 3));
    EXPECT_EQ(p->usedVertices, 6u);
    EXPECT_EQ(p->GetVertexCount(), 9u);
    p->Clear();
    EXPECT_EQ(p->GetVertexCount(), 0u);
    EXPECT_EQ(p->usedVertices, 0u);
    p->Release();
}

TEST_F(Primitive3DTest, EachVertexTypeKeepsItsLeadingBytesAndDrawsUnderTheStyle) {
    auto* dev = gpu::as_null_device(Game3D::device);
    const Vertex3D tri[3] = {rec(0, 0, 1, 0xFF0000FF), rec(1, 0, 1, 0xFF00FF00), rec(0, 1, 1, 0xFFFF0000)};
    // The type is the number of texture coordinate sets: 16 bytes for position and colour plus 8
    // for each set, so type 0 takes 16 and type 4 takes 16 + 32 = 48.
    for (uint32_t type : {0u, 4u}) {
        CPrimitive3D* p = primitive3D_mgr->Create(3, type);
        ASSERT_NE(p, nullptr);
        const uint32_t size = type == 0 ? 16 : 48;
        EXPECT_EQ(p->vertexSize, size);
        ASSERT_TRUE(p->Push(tri, 1));
        EXPECT_EQ(p->usedBytes, 3 * size);
        // Each stored vertex is a plain prefix of the full record, packed at the type's size, so
        // vertex i starts at i * size.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(p->vertices + i * size, &tri[i], size), 0);
        p->position[1] = 2;
        p->BuildMatrix();
        dev->clear_draws();
        p->Flush();
        p->Render();
        ASSERT_EQ(dev->draws().size(), 1u);
        EXPECT_EQ(dev->draws()[0].type, gpu::PT_TRIANGLELIST);
        EXPECT_EQ(dev->draws()[0].fvf, gpu::FVF_XYZ | gpu::FVF_DIFFUSE | gpu::fvf_tex(type));
        gpu::Matrix world{};
        Game3D::device->GetTransform(gpu::TS_WORLD, &world);
        // The translation sits in the matrix's last row, so position[1] arrives at row 3, column
        // 1.
        EXPECT_EQ(world.m[3][1], 2.0f);
        p->Release();
    }
    // Nothing stored: no draw, and the world transform is left as it was.
    const gpu::Matrix marker{{{7, 0, 0, 0}, {0, 7, 0, 0}, {0, 0, 7, 0}, {0, 0, 0, 1}}};
    Game3D::device->SetTransform(gpu::TS_WORLD, &marker);
    CPrimitive3D* empty = primitive3D_mgr->Create(3, 1);
    dev->clear_draws();
    empty->Render();
    EXPECT_TRUE(dev->draws().empty());
    gpu::Matrix world{};
    Game3D::device->GetTransform(gpu::TS_WORLD, &world);
    EXPECT_EQ(world.m[0][0], 7.0f);
    empty->Release();
    EXPECT_EQ(primitive3D_mgr->Create(3, 5), nullptr); // no such vertex type
}

// A 3D sprite batch that keeps a copy of every triangle its operations push.
struct RecordingSprite3D : CSprite3D {
    // Made directly with new and not through the manager, so the fixture has to call Create itself
    // to give it a store.
    explicit RecordingSprite3D(CBaseMgr* m) : CSprite3D(m) {}
    // The drawing operations reach this override through the virtual call. The copy is taken
    // before the base class acts, so it does not depend on whether the batch has room. The list is
    // separate from the batch's store, and tests empty it by hand between shapes.
    bool Push(const Vertex3D* v, uint32_t triangles) override {
        got.insert(got.end(), v, v + 3 * triangles);
        return CSprite3D::Push(v, triangles);
    }
    std::vector<Vertex3D> got;
};

struct Sprite3DTest : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        Game3D::SetFilter(false);
        sprite = new RecordingSprite3D(sprite3D_mgr);
        ASSERT_TRUE(sprite->Create(256, 1));
        picture = texture_mgr->Create(64, 32, 12);
        ASSERT_NE(picture, nullptr);
        sprite->SetTexture(0, picture);
    }
    // The sprite goes first because it holds a reference on the picture. Both must be gone before
    // the engine is taken down.
    void TearDown() override {
        sprite->Release();
        picture->Release();
        EngineFixture::TearDown();
    }
    void expect(size_t i, float x, float y, float z, float u, float v, const char* what) {
        // Guards the index below. A failed assertion leaves only this helper, and the calling test
        // carries on.
        ASSERT_LT(i, sprite->got.size()) << what;
        const Vertex3D& g = sprite->got[i];
        const std::string at = std::string(what) + " vertex " + std::to_string(i);
        EXPECT_NEAR(g.x, x, 1e-4f) << at;
        EXPECT_NEAR(g.y, y, 1e-4f) << at;
        EXPECT_NEAR(g.z, z, 1e-4f) << at;
        EXPECT_FLOAT_EQ(g.uv[0][0], u) << at;
        EXPECT_FLOAT_EQ(g.uv[0][1], v) << at;
    }
    RecordingSprite3D* sprite = nullptr;
    CTexture* picture = nullptr;
};

// Covers the whole 64 x 32 picture that the fixture creates, so texture coordinates run from 0 to
// 1 on both axes.
const SpriteRect kWhole[1] = {{0, 0, 64, 32}};

TEST_F(Sprite3DTest, QuadsFollowTheWholeOrientingMatrixAndRingsOnlyItsTurn) {
    CStyle identity;
    // Width 2 and height 4 about the centre give corners at x = 1 or -1 and y = 2 or -2. The
    // picture's left edge lies on the positive x side, so u grows as x falls.
    sprite->DrawRect(identity, 0, 0, 0, 2, 4, kWhole, 0xFFFFFFFF, 1);
    ASSERT_EQ(sprite->got.size(), 6u);
    expect(0, 1, 2, 0, 0, 0, "identity quad");
    expect(1, -1, 2, 0, 1, 0, "identity quad");
    expect(2, -1, -2, 0, 1, 1, "identity quad"); // 64 / 64 and 32 / 32
    expect(4, 1, -2, 0, 0, 1, "identity quad");

    CStyle moved;
    moved.position[0] = 5;
    moved.BuildMatrix();
    sprite->got.clear();
    // x is the position 5 plus half the width, 6; y is the offset 1 plus half the height, 3.
    sprite->DrawRect(moved, 0, 1, 0, 2, 4, kWhole, 0xFFFFFFFF, 1);
    expect(0, 6, 3, 0, 0, 0, "moved quad");
    sprite->got.clear();
    // Four segments of two triangles give 24 vertices. The first is at radius 2, 1 - 2 = -1 in y;
    // the third is a quarter turn on at radius 1, (1, 1). An x of 5 or more would mean the style's
    // position had leaked in.
    sprite->DrawRing(moved, 0, 1, 0, kWhole, 1, 2, 1, 2, 4, 1.0f, 1);
    ASSERT_EQ(sprite->got.size(), 24u);
    expect(0, 0, -1, 0, 0, 1, "ring"); // angle 0, radius 2: straight "up" the offset's y, the position ignored
    expect(2, 1, 1, 0, 1, 0, "ring");
    EXPECT_EQ(sprite->got[0].color, 2u);
    EXPECT_EQ(sprite->got[2].color, 1u);
    sprite->got.clear();
    // The band has radius 1 and height 4 around z = 10, so its edges lie at 8 and 12. Here u runs
    // across the height and v along the turn.
    sprite->DrawCylinder(moved, 0, 0, 10, kWhole, 1, 4, 3, 4, 1.0f, 1);
    ASSERT_EQ(sprite->got.size(), 24u);
    expect(0, 0, -1, 8, 1, 0, "band");  // low edge, right-top
    expect(1, 0, -1, 12, 0, 0, "band"); // high edge at the start angle
    expect(2, 1, 0, 12, 0, 1, "band");
    expect(4, 1, 0, 8, 1, 1, "band");

    // A turned style turns the ring's offsets: a quarter turn about z takes up to right.
    CStyle turned;
    turned.right[0] = 0, turned.right[1] = -1;
    turned.up[0] = 1, turned.up[1] = 0;
    turned.BuildMatrix();
    sprite->got.clear();
    sprite->DrawRing(turned, 0, 0, 0, kWhole, 1, 2, 1, 2, 4, 1.0f, 1);
    // The unturned offset (0, -2) is -2 times up, and up is now (1, 0), which gives (-2, 0).
    expect(0, -2, 0, 0, 0, 1, "turned ring");
}

TEST_F(Sprite3DTest, RibbonsWidenInTheirOwnPlaneOnly) {
    const float x[2] = {1, 2}, y[2] = {3, 4}, z[2] = {5, 6}, half[2] = {1, 1};
    const int32_t angle[2] = {16384, 16384}; // sine 1, cosine 0
    const uint32_t color[2] = {7, 8};
    // One table drives all three ribbon functions through member pointers. Each point is widened
    // to both sides by its half width: in "YZ" the first point (1, 3, 5) gives (1, 3, 6) on the
    // left and (1, 3, 4) on the right.
    const struct {
        const char* name;
        void (CSprite3D::*draw)(const float*, const float*, const float*, const float*, const int32_t*, const uint32_t*,
                                int32_t, const SpriteRect&);
        float dx, dy, dz; // the left point's offset from its point
    } planes[] = {{"XY", &CSprite3D::DrawStripXY, 1, 0, 0},
                  {"YZ", &CSprite3D::DrawStripYZ, 0, 0, 1},
                  {"XZ", &CSprite3D::DrawStripXZ, 1, 0, 0}};
    for (const auto& p : planes) {
        sprite->got.clear();
        (sprite->*p.draw)(x, y, z, half, angle, color, 2, kWhole[0]);
        // Two points make one segment, hence one quad. Its third vertex already belongs to the
        // second point and so carries that point's colour, 8.
        ASSERT_EQ(sprite->got.size(), 6u) << p.name;
        expect(0, 1 + p.dx, 3 + p.dy, 5 + p.dz, 0, 0, p.name);
        expect(1, 1 - p.dx, 3 - p.dy, 5 - p.dz, 1, 0, p.name);
        expect(2, 2 + p.dx, 4 + p.dy, 6 + p.dz, 0, 1, p.name);
        EXPECT_EQ(sprite->got[2].color, 8u);
    }
    // The y-z ribbon keeps every x, the x-z one every y, whatever the angle.
    const int32_t turn[2] = {5000, 30000};
    sprite->got.clear();
    sprite->DrawStripYZ(x, y, z, half, turn, color, 2, kWhole[0]);
    // Neither angle has a zero sine or cosine, so any width leaking into x would show. Exact
    // comparison works because x must come through unchanged.
    for (const Vertex3D& v : sprite->got) EXPECT_TRUE(v.x == 1 || v.x == 2);
    sprite->got.clear();
    sprite->DrawStripXZ(x, y, z, half, turn, color, 2, kWhole[0]);
    for (const Vertex3D& v : sprite->got) EXPECT_TRUE(v.y == 3 || v.y == 4);
    sprite->got.clear();
    // A single point spans no segment, so nothing is pushed.
    sprite->DrawStripXY(x, y, z, half, turn, color, 1, kWhole[0]);
    EXPECT_TRUE(sprite->got.empty());
}

TEST_F(Sprite3DTest, RenderBindsTheStagesAndSetsTheBatchWorld) {
    auto* dev = gpu::as_null_device(Game3D::device);
    CStyle identity;
    sprite->DrawRect(identity, 0, 0, 0, 2, 4, kWhole, 0xFFFFFFFF, 1);
    // The batch has a style of its own besides the one given to DrawRect: the latter shapes the
    // vertices as they are pushed, while this one becomes the world matrix at Render.
    sprite->scale[0] = 3;
    sprite->BuildMatrix();
    dev->clear_draws();
    sprite->Flush();
    sprite->Render();
    ASSERT_EQ(dev->draws().size(), 1u);
    EXPECT_EQ(dev->draws()[0].textures[0], picture->texture);
    // Type 1: 16 bytes for position and colour plus one coordinate set of 8.
    EXPECT_EQ(dev->draws()[0].stride, 24u);
    gpu::Matrix world{};
    Game3D::device->GetTransform(gpu::TS_WORLD, &world);
    EXPECT_EQ(world.m[0][0], 3.0f);
    EXPECT_GT(Game3D::primitive3DCount, 0u);
    sprite->SetTexture(7, picture); // no such stage
    // One reference from the fixture's Create and one from stage 0. The refused stage must not
    // take a third, or the picture would outlive TearDown.
    EXPECT_EQ(picture->refCount, 2);
}

} // namespace
