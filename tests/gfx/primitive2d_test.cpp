// The 2D primitive batch on the null device: clipping against each edge with interpolated attributes, the bucket
// sort's order, the capacity, and the flushed contents brought back after a device loss.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "game_folder.hpp"
#include "gfx/primitive2d.hpp"
#include "platform/gpu/null_device.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace {

namespace gpu = plat::gpu;

using Primitive2DTest = EngineFixture;

// Builds a vertex whose unset fields are zero. Only the first texture coordinate can be chosen,
// which is enough to follow one interpolated attribute besides the colour.
ScreenVertex vert(float x, float y, uint32_t color, float u = 0, float z = 0) {
    ScreenVertex v{};
    v.x = x;
    v.y = y;
    v.z = z;
    v.rhw = 1.0f;
    v.color = color;
    v.uv[0][0] = u;
    return v;
}

// Returns the vertices of the latest draw only, or none if nothing was drawn. A vertex type may
// store fewer bytes than a whole ScreenVertex, so just the stride is copied into a zeroed one, and
// fields beyond it read as zero.
std::vector<ScreenVertex> drawn() {
    const auto& draws = gpu::as_null_device(Game3D::device)->draws();
    std::vector<ScreenVertex> out;
    if (draws.empty()) return out;
    const gpu::DrawRecord& d = draws.back();
    for (uint32_t i = 0; i < d.vertex_count; ++i) {
        ScreenVertex v{};
        std::memcpy(&v, d.vertices.data() + i * d.stride, d.stride);
        out.push_back(v);
    }
    return out;
}

// The capacity counts vertices, not triangles. The caller owns the returned reference and releases
// it; a batch that can't be made comes back as null.
CPrimitive2D* batch(uint32_t capacity, uint32_t type, bool sort) {
    return primitive2D_mgr->Create(capacity, type, sort);
}

TEST_F(Primitive2DTest, ClippingAgainstEachEdgeInterpolatesEveryAttribute) {
    // Positions are compared after the screen transform (-0.5), so the clip edges sit at .5 less than drawn.
    const int32_t clip[4] = {10, 10, 110, 110};
    // The cut is where the edge meets the side from the first to the second corner. For "left" the
    // transformed corners are (-10, 60) and (30, 40); x = 10 lies halfway, so y is 50, u is 0.5
    // and the blue byte is 255 / 2 = 127, or 0x7F.
    struct Case {
        const char* edge;
        ScreenVertex tri[3];
        float cut_x, cut_y;
    } cases[] = {
        // One corner beyond each edge, the edge crossing its two sides halfway.
        {"left",
         {vert(-9.5f, 60.5f, 0xFF000000, 0), vert(30.5f, 40.5f, 0xFF0000FF, 1), vert(30.5f, 80.5f, 0xFF0000FF, 1)},
         10,
         50},
        {"right",
         {vert(130.5f, 60.5f, 0xFF000000, 0), vert(90.5f, 40.5f, 0xFF0000FF, 1), vert(90.5f, 80.5f, 0xFF0000FF, 1)},
         110,
         50},
        {"top",
         {vert(60.5f, -9.5f, 0xFF000000, 0), vert(40.5f, 30.5f, 0xFF0000FF, 1), vert(80.5f, 30.5f, 0xFF0000FF, 1)},
         50,
         10},
        {"bottom",
         {vert(60.5f, 130.5f, 0xFF000000, 0), vert(40.5f, 90.5f, 0xFF0000FF, 1), vert(80.5f, 90.5f, 0xFF0000FF, 1)},
         50,
         110},
    };
    CPrimitive2D* p = batch(64, 1, false);
    ASSERT_NE(p, nullptr);
    primitive2D_mgr->SetClipRect(clip);
    for (const Case& c : cases) {
        // The same batch serves all four cases, so the previous triangle must go or the count of 6
        // would not hold.
        p->Clear();
        ASSERT_TRUE(p->Push(c.tri, 1));
        // Cutting off one corner leaves two old corners and two crossing points.
        EXPECT_EQ(p->GetVertexCount(), 6u) << c.edge; // a quadrilateral: two triangles
        p->Flush();
        p->Render();
        std::vector<ScreenVertex> v = drawn();
        ASSERT_EQ(v.size(), 6u) << c.edge;
        bool found = false;
        for (const ScreenVertex& x : v) {
            EXPECT_GE(x.x, 10.0f) << c.edge;
            EXPECT_LE(x.x, 110.0f) << c.edge;
            EXPECT_GE(x.y, 10.0f) << c.edge;
            EXPECT_LE(x.y, 110.0f) << c.edge;
            // The cut point is searched for by position, so the test does not depend on where the
            // clipper places it among the six vertices.
            if (std::abs(x.x - c.cut_x) < 0.01f && std::abs(x.y - c.cut_y) < 0.01f) {
                found = true;
                EXPECT_NEAR(x.uv[0][0], 0.5f, 1e-4f) << c.edge;
                EXPECT_EQ(x.color, 0xFF00007Fu) << c.edge; // each byte halfway, truncated
            }
        }
        EXPECT_TRUE(found) << c.edge;
    }
    // Wholly beyond an edge: dropped.
    ScreenVertex away[3] = {vert(-50, 20, 0), vert(-40, 30, 0), vert(-45, 50, 0)};
    p->Clear();
    // A triangle clipped away entirely is no failure: Push still returns true and only the count
    // stays at zero.
    ASSERT_TRUE(p->Push(away, 1));
    EXPECT_EQ(p->GetVertexCount(), 0u);
    // The rectangle is set on the manager and not on the batch, so it is taken off here instead of
    // ending with p.
    primitive2D_mgr->SetClipRect(nullptr);
    p->Release();
}

TEST_F(Primitive2DTest, ASortingBatchDrawsTheFarthestFirstAndDropsTheBackPlane) {
    CPrimitive2D* p = batch(30, 0, true);
    ASSERT_NE(p, nullptr);
    // The colours 1, 2 and 3 tag the triangles, and the depths run up to 65535, the back plane:
    // 16384 is about 0.25 and 49151 about 0.75. The nearest is pushed first, so plain push order
    // would fail the test.
    ScreenVertex near[3] = {vert(0, 0, 1, 0, 16384), vert(1, 0, 1, 0, 16384), vert(0, 1, 1, 0, 16384)};
    ScreenVertex far[3] = {vert(0, 0, 2, 0, 49151), vert(1, 0, 2, 0, 49151), vert(0, 1, 2, 0, 49151)};
    ScreenVertex back[3] = {vert(0, 0, 3, 0, 65535), vert(1, 0, 3, 0, 65535), vert(0, 1, 3, 0, 65535)};
    ASSERT_TRUE(p->Push(near, 1));
    ASSERT_TRUE(p->Push(far, 1));
    ASSERT_TRUE(p->Push(back, 1));
    p->Flush();
    p->Render();
    std::vector<ScreenVertex> v = drawn();
    // Nine vertices went in and all three pushes succeeded, yet the back-plane triangle is not
    // drawn. That leaves two triangles, starting at v[0] and v[3].
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].color, 2u); // the 0.75 triangle first
    EXPECT_EQ(v[3].color, 1u);
    p->Release();
}

TEST_F(Primitive2DTest, PushingPastTheCapacityFailsAndStillCounts) {
    CPrimitive2D* p = batch(6, 0, false);
    ASSERT_NE(p, nullptr);
    ScreenVertex tris[9] = {vert(0, 0, 1), vert(1, 0, 1), vert(0, 1, 1), vert(0, 0, 2), vert(1, 0, 2),
                            vert(0, 1, 2), vert(0, 0, 3), vert(1, 0, 3), vert(0, 1, 3)};
    // Six vertices hold two triangles, so the third is refused while the first two stay stored.
    // GetVertexCount reports the 9 asked for, used the 6 kept.
    EXPECT_FALSE(p->Push(tris, 3));
    EXPECT_EQ(p->GetVertexCount(), 9u);
    EXPECT_EQ(p->used, 6u);
    // Resizing empties the batch, count included. The 20 bytes are four floats of position and a
    // four-byte colour.
    ASSERT_TRUE(p->Resize(12));
    EXPECT_EQ(p->vertexSize, 20u); // the type is kept
    EXPECT_EQ(p->GetVertexCount(), 0u);
    p->Release();
}

TEST_F(Primitive2DTest, TheFlushedContentsComeBackAfterALoss) {
    CPrimitive2D* p = batch(16, 0, false);
    ASSERT_NE(p, nullptr);
    ScreenVertex tri[3] = {vert(0, 0, 7), vert(100, 0, 7), vert(0, 100, 7)};
    ASSERT_TRUE(p->Push(tri, 1));
    p->Flush();
    // Nothing is pushed again after the loss, so what Render draws must come from the contents the
    // batch kept. Present is the call during which the device and the buffer come back.
    gpu::simulate_device_loss(Game3D::device, 0);
    Game3D::Present();
    ASSERT_NE(p->buffer, nullptr);
    // Without this, drawn() could return a record made before Render.
    gpu::as_null_device(Game3D::device)->clear_draws();
    p->Render();
    std::vector<ScreenVertex> v = drawn();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].color, 7u);
    // 100 less the half pixel of the screen transform.
    EXPECT_FLOAT_EQ(v[1].x, 99.5f);
    p->Release();
}

// The stores are engine blocks: when one cannot be had the batch is not made and the engine log says which; a
// resize whose vertex buffer cannot be made names the resize before the failure.
TEST_F(Primitive2DTest, StoreAndBufferFailuresAreLoggedInOrder) {
    TempGameFolder g;
    // Reads the whole file afresh at each call, so it is called after LogClose. Binary mode keeps
    // the bytes as written for the search.
    auto html = [&] {
        std::ifstream in(g.file("engine.html"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // fail_at picks which engine allocation fails, counted from one. A sorting batch asks for its
    // sort store first and its list store second, so two cases differ only in that number.
    struct Case {
        bool sort;
        int fail_at;
        const char* line;
    };
    const Case cases[] = {
        {false, 1, "頂点用メモリの確保に失敗"},
        {true, 1, "頂点ソート用メモリの確保に失敗"},
        {true, 2, "頂点ソート用リストメモリの確保に失敗"},
    };
    for (const Case& c : cases) {
        LogConfigure(g.file("engine.html").c_str(), "batch", false);
        LogOpen();
        engine_alloc_fail_at(c.fail_at);
        EXPECT_EQ(batch(30, 1, c.sort), nullptr) << c.line;
        // Zero switches the forced failure off again, so that it can't hit a later allocation.
        engine_alloc_fail_at(0);
        LogClose();
        std::string log = html();
        size_t line = log.find(c.line), failed = log.find("Failed!");
        EXPECT_NE(line, std::string::npos) << c.line;
        EXPECT_LT(line, failed) << c.line;
    }

    CPrimitive2D* p = batch(30, 1, false);
    ASSERT_NE(p, nullptr);
    LogConfigure(g.file("engine.html").c_str(), "batch", false);
    LogOpen();
    EXPECT_FALSE(p->Resize(4000000)); // a vertex buffer past what the device makes
    LogClose();
    LogConfigure(nullptr, nullptr, false);
    std::string log = html();
    size_t name = log.find("CPrimitive2D::Resize"), failure = log.find("頂点バッファの生成に失敗");
    ASSERT_NE(name, std::string::npos);
    EXPECT_LT(name, failure);
    ScreenVertex tri[3] = {vert(0, 0, 7), vert(10, 0, 7), vert(0, 10, 7)};
    // The failed resize leaves the object alive but without a store: it refuses triangles until a
    // later Resize succeeds, as the next lines show.
    EXPECT_FALSE(p->Push(tri, 1)); // nothing to push into
    ASSERT_TRUE(p->Resize(30));
    EXPECT_TRUE(p->Push(tri, 1));
    p->Release();
}

} // namespace
