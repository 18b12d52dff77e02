// Line and point batches on the null device: 2D positions rounded to whole pixels before the screen transform,
// lines cut at the clip rectangle with their attributes interpolated, points on an edge kept and past it dropped,
// the capacity rule that keeps the vertex total below the capacity, and the 3D batches' lists under their world
// matrix.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_fixture.hpp"
#include "gfx/line2d.hpp"
#include "gfx/line3d.hpp"
#include "gfx/point2d.hpp"
#include "gfx/point3d.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

namespace gpu = plat::gpu;

struct LinePointTest : EngineFixture {
    void TearDown() override {
        for (CBaseObject* o : made) o->Release();
        engine_config.draw_offset_x = 0.0f;
        EngineFixture::TearDown();
    }
    template <typename T> T* keep(T* o) {
        EXPECT_NE(o, nullptr);
        made.push_back(o);
        return o;
    }
    // The last draw's primitive type and its vertices in the 20-byte layout.
    static gpu::PrimitiveType drawn(std::vector<ScreenVertex>* out) {
        const gpu::DrawRecord& d = gpu::as_null_device(Game3D::device)->draws().back();
        out->clear();
        for (uint32_t i = 0; i < d.vertex_count; ++i) {
            ScreenVertex v{};
            std::memcpy(&v, d.vertices.data() + i * d.stride, d.stride);
            out->push_back(v);
        }
        return d.type;
    }
    std::vector<CBaseObject*> made;
};

ScreenVertex at(float x, float y, uint32_t color = 0xFFFFFFFF, float z = 0) {
    ScreenVertex v{};
    v.x = x, v.y = y, v.z = z, v.rhw = 1.0f, v.color = color;
    return v;
}

TEST_F(LinePointTest, TwoDimensionalPositionsAreRoundedToWholePixelsFirst) {
    CLine2D* l = keep(line2D_mgr->Create(16));
    const struct {
        float in, out; // out: after rounding and the screen transform's half pixel
    } cases[] = {{10.4f, 9.5f}, {10.5f, 10.5f}, {10.0f, 9.5f}, {0.49f, -0.5f}};
    for (const auto& c : cases) {
        l->Clear();
        const ScreenVertex line[2] = {at(c.in, c.in), at(50, 50)};
        ASSERT_TRUE(l->Push(line, 1));
        l->Flush();
        l->Render();
        std::vector<ScreenVertex> v;
        EXPECT_EQ(drawn(&v), gpu::PT_LINELIST);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0].x, c.out) << c.in;
        EXPECT_EQ(v[0].y, c.out) << c.in;
        EXPECT_EQ(v[1].x, 49.5f);
    }
    // The z range is scaled to 0..1.
    CPoint2D* p = keep(point2D_mgr->Create(4));
    const ScreenVertex deep = at(3.3f, 4.7f, 1, 65535.0f);
    ASSERT_TRUE(p->Push(&deep, 1));
    p->Flush();
    p->Render();
    std::vector<ScreenVertex> v;
    EXPECT_EQ(drawn(&v), gpu::PT_POINTLIST);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].x, 2.5f);
    EXPECT_EQ(v[0].y, 4.5f);
    EXPECT_EQ(v[0].z, 1.0f);
}

TEST_F(LinePointTest, LinesAreCutAtTheClipRectangleWithInterpolatedColours) {
    CLine2D* l = keep(line2D_mgr->Create(32));
    const int32_t clip[4] = {50, -100, 1000, 1000};
    l->SetClipRect(clip);
    // (0, 0) to (100, 0) lies at x -0.5 to 99.5 after the transform: cut at x 50, a little past halfway.
    const ScreenVertex line[2] = {at(0, 0, 0xFF000000), at(100, 0, 0xFF0000FF)};
    ASSERT_TRUE(l->Push(line, 1));
    EXPECT_EQ(l->GetVertexCount(), 2u);
    // Both ends left of the left edge: nothing is left of it.
    const ScreenVertex gone[2] = {at(0, 0), at(40, 30)};
    ASSERT_TRUE(l->Push(gone, 1));
    EXPECT_EQ(l->GetVertexCount(), 2u);
    l->Flush();
    l->Render();
    std::vector<ScreenVertex> v;
    drawn(&v);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].x, 50.0f);
    EXPECT_EQ(v[0].color, 0xFF000080u); // 255 x 50.5 / 100, truncated, the blue byte alone
    EXPECT_EQ(v[1].x, 99.5f);
    EXPECT_EQ(v[1].color, 0xFF0000FFu);
}

TEST_F(LinePointTest, PointsOnAClipEdgeStayAndPastItGo) {
    CPoint2D* p = keep(point2D_mgr->Create(16));
    const int32_t clip[4] = {0, 0, 100, 100};
    p->SetClipRect(clip);
    // A draw offset of half a pixel makes the transformed x land on whole numbers.
    const struct {
        float offset;
        bool kept;
    } cases[] = {{0.5f, true}, {0.6f, false}, {0.4f, true}};
    for (const auto& c : cases) {
        engine_config.draw_offset_x = c.offset;
        p->Clear();
        const ScreenVertex on_edge = at(100, 50);
        ASSERT_TRUE(p->Push(&on_edge, 1));
        EXPECT_EQ(p->used, c.kept ? 1u : 0u) << c.offset;
    }
}

TEST_F(LinePointTest, ABatchTakesOnlyWhatKeepsItsTotalBelowTheCapacity) {
    const ScreenVertex pts[4] = {at(1, 1), at(2, 2), at(3, 3), at(4, 4)};
    CPoint2D* p = keep(point2D_mgr->Create(4));
    EXPECT_FALSE(p->Push(pts, 4));
    EXPECT_EQ(p->used, 3u);
    EXPECT_EQ(p->GetVertexCount(), 4u); // the refused point is counted
    p->Clear();
    EXPECT_EQ(p->used, 0u);
    EXPECT_EQ(p->GetVertexCount(), 4u); // Clear leaves the pushed count

    CLine2D* l = keep(line2D_mgr->Create(5));
    EXPECT_TRUE(l->Push(pts, 2));  // 2, then 4 vertices: below 5
    EXPECT_FALSE(l->Push(pts, 1)); // 6 would not be
    EXPECT_EQ(l->used, 4u);

    const Vertex3D recs[4] = {{1, 2, 3, 0xFF, {}}, {4, 5, 6, 0xFE, {}}, {7, 8, 9, 0xFD, {}}, {0, 0, 0, 0, {}}};
    CPoint3D* p3 = keep(point3D_mgr->Create(3));
    EXPECT_FALSE(p3->Push(recs, 3));
    EXPECT_EQ(p3->usedVertices, 2u);
    EXPECT_EQ(p3->GetVertexCount(), 3u);
    CLine3D* l3 = keep(line3D_mgr->Create(4));
    EXPECT_FALSE(l3->Push(recs, 2));
    EXPECT_EQ(l3->usedVertices, 2u);
    l3->Clear();
    EXPECT_EQ(l3->usedVertices, 0u);
    EXPECT_EQ(l3->GetVertexCount(), 4u);
}

TEST_F(LinePointTest, ThreeDimensionalBatchesDrawWhatTheyWereGivenUnderTheirWorldMatrix) {
    CLine3D* l = keep(line3D_mgr->Create(8));
    CPoint3D* p = keep(point3D_mgr->Create(8));
    const Vertex3D recs[2] = {{1, 2, 3, 0xFF112233, {{9, 9}}}, {-4, 5.5f, 6, 0xFF445566, {{9, 9}}}};
    ASSERT_TRUE(l->Push(recs, 1));
    ASSERT_TRUE(p->Push(recs, 2));
    l->position[0] = 10;
    l->BuildMatrix();
    auto* dev = gpu::as_null_device(Game3D::device);
    for (CPrimitive3DBase* b : {static_cast<CPrimitive3DBase*>(l), static_cast<CPrimitive3DBase*>(p)}) {
        dev->clear_draws();
        b->Flush();
        b->Render();
        ASSERT_EQ(dev->draws().size(), 1u);
        const gpu::DrawRecord& d = dev->draws()[0];
        EXPECT_EQ(d.type, b == l ? gpu::PT_LINELIST : gpu::PT_POINTLIST);
        EXPECT_EQ(d.fvf, gpu::FVF_XYZ | gpu::FVF_DIFFUSE);
        ASSERT_EQ(d.vertex_count, 2u);
        EXPECT_EQ(std::memcmp(d.vertices.data(), recs, 16), 0); // 16 bytes of each 48-byte record, unchanged
        EXPECT_EQ(std::memcmp(d.vertices.data() + 16, &recs[1], 16), 0);
        gpu::Matrix world{};
        Game3D::device->GetTransform(gpu::TS_WORLD, &world);
        EXPECT_EQ(world.m[3][0], b == l ? 10.0f : 0.0f);
    }
}

} // namespace
