// The collision buffer, the segment tests, and boxes against the frustum of a camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model3d/camera_table.hpp"
#include "model3d/collision_buffer.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/frame.hpp"
#include "platform/gpu/xmath.hpp"

namespace {

namespace gpu = plat::gpu;

TEST(CollisionBuffer, KeepsRecordsUpToItsCapacityAndReadsBackWhatWasAsked) {
    auto* b = new CCollisionBuffer(2);
    const float a[3] = {1, 2, 3}, c[3] = {4, 5, 6}, d[3] = {7, 8, 9}, e[3] = {10, 11, 12};
    EXPECT_TRUE(b->Add(a, c, d, e));
    EXPECT_TRUE(b->Add(e, d, c, a));
    EXPECT_FALSE(b->Add(a, a, a, a)); // full: nothing overwritten
    EXPECT_EQ(b->GetCount(), 2u);
    float o1[3] = {}, o3[3] = {};
    EXPECT_TRUE(b->Get(1, o1, nullptr, nullptr, o3));
    EXPECT_EQ(std::memcmp(o1, e, sizeof(o1)), 0);
    EXPECT_EQ(std::memcmp(o3, a, sizeof(o3)), 0);
    EXPECT_FALSE(b->Get(2, o1, o1, o1, o1));
    b->Reset();
    EXPECT_EQ(b->GetCount(), 0u);
    EXPECT_FALSE(b->Get(0, o1, nullptr, nullptr, nullptr));
    EXPECT_TRUE(b->Add(a, a, a, a));
    EXPECT_TRUE(b->Add(a, a, a, a));
    b->Release();

    auto* none = new CCollisionBuffer(0);
    EXPECT_FALSE(none->Add(a, a, a, a));
    none->Release();
}

const float kV0[3] = {0, 0, 0}, kV1[3] = {1, 0, 0}, kV2[3] = {0, 1, 0};

TEST(SegmentTriangle, HitsFromEitherSideAndReportsTheDistanceAlongTheSegment) {
    struct Case {
        float p0[3], p1[3];
        bool hit;
        float t;
    } cases[] = {
        {{0.25f, 0.25f, 5}, {0.25f, 0.25f, -5}, true, 5}, // from the front
        {{0.25f, 0.25f, -2}, {0.25f, 0.25f, 8}, true, 2}, // from the back: two-sided
        {{0.25f, 0.25f, 3}, {0.25f, 0.25f, 9}, true, -3}, // the triangle lies behind p0
        {{0.9f, 0.9f, 5}, {0.9f, 0.9f, -5}, false, 0},    // outside the edge u + v = 1
        {{-1, 0.2f, 0}, {3, 0.2f, 0}, false, 0},          // in the triangle's plane
        {{0.25f, 0.25f, 1}, {0.25f, 0.25f, 1}, false, 0}, // no direction at all
    };
    for (const Case& c : cases) {
        float t = 0, u = 0, v = 0;
        EXPECT_EQ(CollisionMath::SegmentTriangle(c.p0, c.p1, kV0, kV1, kV2, &t, &u, &v), c.hit) << c.t;
        if (!c.hit) continue;
        EXPECT_NEAR(t, c.t, 1e-5);
        EXPECT_NEAR(u, 0.25f, 1e-5);
        EXPECT_NEAR(v, 0.25f, 1e-5);
    }
}

TEST(SegmentQuad, CrossesWithinTheOutlineAndTakesTheFirstEdgeRule) {
    const float quad[12] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    float plane[4];
    gpu::plane_from_points(plane, quad, quad + 3, quad + 6);
    struct Case {
        float p0[3], p1[3];
        bool hit;
    } cases[] = {
        {{1, 1, 1}, {1, 1, -1}, true},
        {{1, 1, 1}, {1, 1, 0}, true},     // ends on the plane: a product of 0 counts as touching
        {{1, 1, 1}, {1, 1, 0.5f}, false}, // both ends on one side
        {{3, 1, 1}, {3, 1, -1}, false},   // beside the quad
        {{1, 0, 1}, {1, 0, -1}, false},   // on the first edge: a first value of exactly 0 misses
        {{2, 1, 1}, {2, 1, -1}, false},   // on the second edge: 0 after a positive first misses too
        {{0, 0, 1}, {1, 1, 1}, false},    // parallel above the plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollisionMath::SegmentQuad(c.p0, c.p1, quad, plane), c.hit)
            << c.p0[0] << "," << c.p0[1] << "," << c.p0[2] << " - " << c.p1[2];
    // Wound the other way round the first edge is negative and the rest at most 0.
    const float back[12] = {0, 2, 0, 2, 2, 0, 2, 0, 0, 0, 0, 0};
    const float p0[3] = {1, 1, 1}, p1[3] = {1, 1, -1};
    EXPECT_TRUE(CollisionMath::SegmentQuad(p0, p1, back, plane));
}

// A frame placed at (x, y, z) whose world matrix is up to date.
struct Placed : CBaseFrame {
    explicit Placed(float x, float y, float z, float s = 1) {
        worldMatrix.Identity();
        for (int i = 0; i < 3; i++) worldMatrix.matrix[i * 5] = s;
        worldMatrix.matrix[12] = x;
        worldMatrix.matrix[13] = y;
        worldMatrix.matrix[14] = z;
    }
    void UpdateMatrix(const CMatrix*, const CMatrix*) override {}
    void Animate(float, float, uint32_t) override {}
    uint32_t Render() override { return 0; }
    void Dump() override {}
};

struct Frustum : ::testing::Test {
    void SetUp() override { std::memset(CollisionMath::frustum, 0, sizeof(CollisionMath::frustum)); }
    void TearDown() override { std::memset(CollisionMath::frustum, 0, sizeof(CollisionMath::frustum)); }
    // A camera at the origin looking along +z, 90 degrees wide, seeing from 1 to 100.
    static void look_ahead() {
        const float n = 1, f = 100;
        float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, f / (f - n), 1, 0, 0, -n * f / (f - n), 0};
        ASSERT_TRUE(gpu::matrix_inverse(CameraTable::currentInverse.matrix, proj));
        const float mn[3] = {-1, -1, 0}, mx[3] = {1, 1, 1};
        CollisionMath::BuildFrustumPlanes(mn, mx);
    }
    static bool visible(float x, float y, float z, float s) {
        Placed frame(x, y, z);
        const float mn[3] = {-s, -s, -s}, mx[3] = {s, s, s};
        float box[CollisionMath::kBoxFloats];
        CollisionMath::BuildBox(box, mn, mx, &frame);
        return CollisionMath::BoxInFrustum(box);
    }
};

TEST_F(Frustum, NeverBuiltPlanesLetEveryBoxThrough) {
    EXPECT_TRUE(visible(0, 0, -500, 1));
    EXPECT_TRUE(visible(1e6f, 0, 0, 0.01f));
}

TEST_F(Frustum, BoxesInsideCrossingEnclosingAndOutside) {
    look_ahead();
    // The frustum's far corners lie at (+-100, +-100, 100).
    EXPECT_NEAR(CollisionMath::frustum[3 * 7 + 0], 100, 1e-2);
    EXPECT_NEAR(CollisionMath::frustum[3 * 7 + 2], 100, 1e-2);
    struct Case {
        float x, y, z, s;
        bool seen;
    } cases[] = {
        {0, 0, 10, 1, true},       // a corner inside
        {0, 0, 50, 1000, true},    // encloses the whole frustum: a frustum corner lies inside it
        {0, 0, 0.5f, 0.2f, false}, // before the near plane
        {0, 0, -20, 1, false},     // behind the camera
        {40, 0, 20, 1, false},     // right of the right plane
        {0, -40, 20, 1, false},    // below the bottom plane
        {-40, 0, 20, 1, false},    // left of the left plane
        {0, 0, 150, 10, false},    // past the far plane
        {0, 0, 100, 5, true},      // across the far plane
        {-21, 0, 20, 1.5f, true},  // across the left plane
    };
    for (const Case& c : cases) EXPECT_EQ(visible(c.x, c.y, c.z, c.s), c.seen) << c.x << " " << c.y << " " << c.z;
}

TEST_F(Frustum, ALongThinBoxThroughTheFrustumIsFoundByItsEdges) {
    look_ahead();
    // A beam along x at z = 20: no corner of either inside the other, no single separating plane.
    Placed frame(0, 0, 20);
    const float mn[3] = {-500, -0.5f, -0.5f}, mx[3] = {500, 0.5f, 0.5f};
    float box[CollisionMath::kBoxFloats];
    CollisionMath::BuildBox(box, mn, mx, &frame);
    EXPECT_TRUE(CollisionMath::BoxInFrustum(box));
}

TEST(BoxPlanes, EachFacePlaneHasTheBoxInsideOnItsInnerSide) {
    Placed frame(5, -3, 2, 2);
    const float mn[3] = {-1, -2, -3}, mx[3] = {1, 2, 3};
    float box[CollisionMath::kBoxFloats];
    CollisionMath::BuildBox(box, mn, mx, &frame);
    EXPECT_FLOAT_EQ(box[3 * 7 + 0], 7); // corner 7: max x through scale 2 and the offset
    EXPECT_FLOAT_EQ(box[3 * 7 + 1], 1);
    const float centre[3] = {5, -3, 2};
    const float expect_normal[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (int k = 0; k < 6; k++) {
        const float* p = box + CollisionMath::kBoxPlanes + 4 * k;
        EXPECT_GT(gpu::plane_dot_coord(p, centre), 0) << k;
        for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(p[i], expect_normal[k][i]) << k;
    }
}

} // namespace
