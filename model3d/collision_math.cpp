// Box and frustum construction, the culling test and the segment tests, in 32-bit floats.
#include "model3d/collision_math.hpp"

#include <cmath>
#include <cstring>

#include "gfx/matrix.hpp"
#include "model3d/camera_table.hpp"
#include "model3d/frame.hpp"
#include "platform/gpu/xmath.hpp"

namespace gpu = plat::gpu;

float CollisionMath::frustum[kBoxFloats] = {};
CMatrix CollisionMath::transform;

namespace {

// Three corners per face, in face order; the fourth closes the face's outline for the crossing tests.
constexpr int kFacePlaneCorners[6][3] = {{0, 1, 2}, {5, 6, 7}, {2, 4, 6}, {3, 5, 7}, {2, 3, 6}, {0, 1, 4}};
constexpr int kFaceOutline[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}, {2, 3, 7, 6}, {0, 1, 5, 4}};
constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

const float* corner(const float* box, int i) {
    return box + CollisionMath::kBoxCorners + 3 * i;
}
const float* plane(const float* box, int k) {
    return box + CollisionMath::kBoxPlanes + 4 * k;
}

void local_corner(float* out, const float* mn, const float* mx, int i) {
    out[0] = (i & 1) ? mx[0] : mn[0];
    out[1] = (i & 2) ? mx[1] : mn[1];
    out[2] = (i & 4) ? mx[2] : mn[2];
}

// The x-min and y-min corner triples wind the other way round from the rest: each plane is turned so that the
// box's centre lies on its inner side, as every test here expects.
void build_planes(float* box) {
    float centre[3] = {};
    for (int i = 0; i < 8; i++)
        for (int c = 0; c < 3; c++) centre[c] += corner(box, i)[c] * 0.125f;
    for (int k = 0; k < 6; k++) {
        float* p = box + CollisionMath::kBoxPlanes + 4 * k;
        const int* f = kFacePlaneCorners[k];
        gpu::plane_from_points(p, corner(box, f[0]), corner(box, f[1]), corner(box, f[2]));
        if (gpu::plane_dot_coord(p, centre) < 0.0f)
            for (int c = 0; c < 4; c++) p[c] = -p[c];
    }
}

int outcode(const float* planes_of, const float* point) {
    int code = 0;
    for (int k = 0; k < 6; k++)
        if (gpu::plane_dot_coord(plane(planes_of, k), point) < 0.0f) code |= 1 << k;
    return code;
}

// Corners of a inside b: true when one is; *shared = the bits all eight share.
bool any_corner_inside(const float* a, const float* b, int* shared) {
    int all = 0x3F;
    for (int i = 0; i < 8; i++) {
        const int code = outcode(b, corner(a, i));
        if (code == 0) return true;
        all &= code;
    }
    *shared = all;
    return false;
}

bool edges_cross_faces(const float* a, const float* b) {
    for (const auto& e : kEdges) {
        for (int k = 0; k < 6; k++) {
            float quad[12];
            for (int j = 0; j < 4; j++) std::memcpy(quad + 3 * j, corner(b, kFaceOutline[k][j]), 3 * sizeof(float));
            if (CollisionMath::SegmentQuad(corner(a, e[0]), corner(a, e[1]), quad, plane(b, k))) return true;
        }
    }
    return false;
}

} // namespace

void CollisionMath::BuildBox(float* box, const float* mn, const float* mx, const CBaseFrame* frame) {
    for (int i = 0; i < 8; i++) {
        float p[3];
        local_corner(p, mn, mx, i);
        gpu::vec3_transform_point(box + kBoxCorners + 3 * i, p, frame->worldMatrix.matrix);
    }
    build_planes(box);
}

void CollisionMath::BuildFrustumPlanes(const float* mn, const float* mx) {
    for (int i = 0; i < 8; i++) {
        float p[3];
        local_corner(p, mn, mx, i);
        gpu::vec3_transform_coord(frustum + kBoxCorners + 3 * i, p, CameraTable::currentInverse.matrix);
    }
    build_planes(frustum);
}

bool CollisionMath::BoxInFrustum(const float* box) {
    int shared = 0, back = 0;
    if (any_corner_inside(box, frustum, &shared)) return true;
    // A box around the whole frustum shares no outside plane among its corners, yet holds the frustum's corners:
    // they are looked for whatever the box corners share, or such a box would be culled.
    if (any_corner_inside(frustum, box, &back)) return true;
    if (shared && back) return false;
    return edges_cross_faces(box, frustum) || edges_cross_faces(frustum, box);
}

bool CollisionMath::SegmentQuad(const float* p0, const float* p1, const float* quad, const float* pl) {
    if (gpu::plane_dot_coord(pl, p0) * gpu::plane_dot_coord(pl, p1) > 0.0f) return false;
    float hit[3];
    if (!gpu::plane_intersect_line(hit, pl, p0, p1)) return false;
    const float ax = std::fabs(pl[0]), ay = std::fabs(pl[1]), az = std::fabs(pl[2]);
    int u = 0, v = 1; // dropping z
    if (ax > ay && ax > az) {
        u = 1;
        v = 2;
    } else if (ay > ax && ay > az) {
        u = 0;
        v = 2;
    }
    float cross[4];
    for (int j = 0; j < 4; j++) {
        const float* a = quad + 3 * j;
        const float* b = quad + 3 * ((j + 1) % 4);
        cross[j] = (b[u] - a[u]) * (hit[v] - a[v]) - (b[v] - a[v]) * (hit[u] - a[u]);
    }
    if (cross[0] > 0.0f && cross[1] > 0.0f && cross[2] > 0.0f && cross[3] > 0.0f) return true;
    return cross[0] < 0.0f && cross[1] <= 0.0f && cross[2] <= 0.0f && cross[3] <= 0.0f;
}

bool CollisionMath::SegmentTriangle(const float* p0, const float* p1, const float* v0, const float* v1, const float* v2,
                                    float* t, float* u, float* v) {
    float d[3], e1[3], e2[3], p[3], tv[3], q[3];
    for (int i = 0; i < 3; i++) {
        d[i] = p1[i] - p0[i];
        e1[i] = v1[i] - v0[i];
        e2[i] = v2[i] - v0[i];
    }
    if (gpu::vec3_dot(d, d) == 0.0f) return false; // a point has no direction to follow
    gpu::vec3_normalize(d, d);
    gpu::vec3_cross(p, d, e2);
    float det = gpu::vec3_dot(e1, p);
    if (det > 0.0f) {
        for (int i = 0; i < 3; i++) tv[i] = p0[i] - v0[i];
    } else {
        for (int i = 0; i < 3; i++) tv[i] = v0[i] - p0[i];
        det = -det;
    }
    if (det < 0.0001f) return false;
    *u = gpu::vec3_dot(tv, p);
    if (*u < 0.0f || *u > det) return false;
    gpu::vec3_cross(q, tv, e1);
    *v = gpu::vec3_dot(d, q);
    if (*v < 0.0f || *u + *v > det) return false;
    *t = gpu::vec3_dot(e2, q) / det;
    *u /= det;
    *v /= det;
    return true;
}
