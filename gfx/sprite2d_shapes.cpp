// The 2D sprite batch's rings, cylinder bands, turned triangles and ribbons.
#include "gfx/sine_table.hpp"
#include "gfx/sprite2d.hpp"
#include "gfx/texture.hpp"

namespace {

// Angles wrap at 65,536 whatever the sum.
int32_t add_angle(int32_t a, int32_t b) {
    // Unsigned addition wraps where signed overflow would be undefined. The sum may pass a full
    // turn: 49,152 + 32,768 = 81,920, which the sine lookup masks to 16,384.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

// Shared body of the three ring methods. Each segment becomes a quad of its own, with the whole
// source rectangle on it; turn is null for a flat ring, and start shifts every segment by the same
// angle.
void CSprite2D::ring(float cx, float cy, float z, const SpriteRect* src, float r1, float r2, uint32_t c1, uint32_t c2,
                     int32_t n, int32_t start, const CMatrix* turn, float v_factor, uint32_t stages) {
    if (n <= 0) return;
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, src, stages, CTextureMgr::texelOffset, v_factor, uv);
    // Angle 0 points up the screen, 16,384 to the right.
    auto point = [&](int32_t a, float r, uint32_t color, SpriteCorner k) {
        // The sine a quarter turn back is minus the cosine, and y grows downwards. With radius 50,
        // angle 0 gives (0, -50), 8,192 about (35.4, -35.4) and 16,384 gives (50, 0).
        const float ox = sine_entry(a) * r, oy = sine_entry(a - 16384) * r;
        if (!turn) return make_vertex(ox + cx, oy + cy, z, color, uv, k);
        float p[3];
        // The offset is turned about the origin and only then moved to the centre; the other order
        // would swing the centre round too.
        map_point(*turn, ox, oy, 0.0f, false, p);
        return make_vertex(p[0] + cx, p[1] + cy, p[2] + z, color, uv, k);
    };
    for (int32_t i = 0; i < n; ++i) {
        // A segment ends on the angle where the next begins, so there are no gaps. With n = 4 the
        // angles are 0, 16,384, 32,768, 49,152 and 65,536, and the last reads the same table entry
        // as 0, which closes the ring.
        const int32_t a0 = add_angle(segment_angle(i, n), start), a1 = add_angle(segment_angle(i + 1, n), start);
        // U runs along the radius and V round the ring, from the bottom at a0 to the top at a1.
        // Either radius may be the larger; an r2 of 0 makes a disc, as the two r2 corners meet in
        // the centre.
        const ScreenVertex c[4] = {point(a0, r2, c2, kLeftBottom), point(a1, r2, c2, kLeftTop),
                                   point(a1, r1, c1, kRightTop), point(a0, r1, c1, kRightBottom)};
        push_quad(c);
    }
}

void CSprite2D::DrawRing(float cx, float cy, float z, const SpriteRect* src, float r1, float r2, uint32_t c1,
                         uint32_t c2, int32_t n, float v_factor, uint32_t stages) {
    ring(cx, cy, z, src, r1, r2, c1, c2, n, 0, nullptr, v_factor, stages);
}

void CSprite2D::DrawRingAngle(float cx, float cy, float z, const SpriteRect* src, float r1, float r2, uint32_t c1,
                              uint32_t c2, int32_t n, int32_t start, float v_factor, uint32_t stages) {
    ring(cx, cy, z, src, r1, r2, c1, c2, n, start, nullptr, v_factor, stages);
}

void CSprite2D::DrawRingRotate3D(float cx, float cy, float z, const SpriteRect* src, float r1, float r2, uint32_t c1,
                                 uint32_t c2, int32_t n, int32_t ax, int32_t ay, int32_t az, float v_factor,
                                 uint32_t stages) {
    CMatrix m;
    m.Rotation(ax, ay, az);
    ring(cx, cy, z, src, r1, r2, c1, c2, n, 0, &m, v_factor, stages);
}

// Shared body of the three cylinder methods. The circle lies in the screen plane and the height
// runs along z, so without a turn the two edges differ only in depth.
void CSprite2D::band(float cx, float cy, float z, const SpriteRect* src, float radius, float height, uint32_t color,
                     int32_t n, int32_t start, const CMatrix* turn, float v_factor, uint32_t stages) {
    if (n <= 0) return;
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, src, stages, CTextureMgr::texelOffset, v_factor, uv);
    // A point of the low (-1) or high (+1) edge.
    auto point = [&](int32_t a, float edge, SpriteCorner k) {
        // A height of 40 puts the low edge at -20 and the high edge at +20. The matrix must turn
        // this depth along with x and y, so z is added afterwards.
        const float ox = sine_entry(a) * radius, oy = sine_entry(a - 16384) * radius, oz = edge * height * 0.5f;
        if (!turn) return make_vertex(ox + cx, oy + cy, z + oz, color, uv, k);
        float p[3];
        map_point(*turn, ox, oy, oz, false, p);
        return make_vertex(p[0] + cx, p[1] + cy, p[2] + z, color, uv, k);
    };
    for (int32_t i = 0; i < n; ++i) {
        const int32_t a0 = add_angle(segment_angle(i, n), start), a1 = add_angle(segment_angle(i + 1, n), start);
        // The two layouts differ by half a turn of the picture and by their winding. Here V runs
        // from the top at a0 to the bottom at a1, with the left side on the high edge.
        if (!turn) {
            // The start angle's high corner takes the one pair the other three leave.
            const ScreenVertex c[4] = {point(a0, -1, kRightTop), point(a0, 1, kLeftTop), point(a1, 1, kLeftBottom),
                                       point(a1, -1, kRightBottom)};
            push_quad(c);
        } else {
            // Here the left side lies on the low edge and V runs from the bottom at a0 to the top
            // at a1, as on a ring.
            const ScreenVertex c[4] = {point(a0, -1, kLeftBottom), point(a1, -1, kLeftTop), point(a1, 1, kRightTop),
                                       point(a0, 1, kRightBottom)};
            push_quad(c);
        }
    }
}

void CSprite2D::DrawCylinder(float cx, float cy, float z, const SpriteRect* src, float radius, float height,
                             uint32_t color, int32_t n, float v_factor, uint32_t stages) {
    band(cx, cy, z, src, radius, height, color, n, 0, nullptr, v_factor, stages);
}

void CSprite2D::DrawCylinderAngle(float cx, float cy, float z, const SpriteRect* src, float radius, float height,
                                  uint32_t color, int32_t n, int32_t start, float v_factor, uint32_t stages) {
    band(cx, cy, z, src, radius, height, color, n, start, nullptr, v_factor, stages);
}

void CSprite2D::DrawCylinderRotate3D(float cx, float cy, float z, const SpriteRect* src, float radius, float height,
                                     uint32_t color, int32_t n, int32_t ax, int32_t ay, int32_t az, float v_factor,
                                     uint32_t stages) {
    CMatrix m;
    m.Rotation(ax, ay, az);
    band(cx, cy, z, src, radius, height, color, n, 0, &m, v_factor, stages);
}

void CSprite2D::triangle(const TriangleVertex v[3], const CMatrix& turn) {
    // Only x and y are averaged: (0, 0), (30, 0) and (0, 30) turn about (10, 10). Each vertex
    // keeps its own z, to which the turn adds its depth.
    const float gx = ((v[1].x + v[0].x) + v[2].x) * 0.33333334f, gy = ((v[1].y + v[0].y) + v[2].y) * 0.33333334f;
    CTexture* tex = stageTextures[0];
    ScreenVertex out[3];
    for (int k = 0; k < 3; ++k) {
        float p[3];
        map_point(turn, v[k].x - gx, v[k].y - gy, 0.0f, false, p);
        out[k] = ScreenVertex{};
        out[k].x = p[0] + gx;
        out[k].y = p[1] + gy;
        out[k].z = v[k].z + p[2];
        out[k].rhw = 1.0f;
        out[k].color = v[k].color;
        // Without a texture there is no size to convert pixels with, so the coordinates stay 0.
        if (tex) {
            out[k].uv[0][0] = tex->PixelToU(v[k].u);
            out[k].uv[0][1] = tex->PixelToV(v[k].v);
        }
    }
    Push(out, 1);
}

// A turn about the z axis alone, which keeps the triangle flat. The stage count is accepted but
// not used.
void CSprite2D::DrawTriangleRotate(const TriangleVertex v[3], int32_t angle, uint32_t) {
    CMatrix m;
    m.Rotation(0, 0, angle);
    triangle(v, m);
}

void CSprite2D::DrawTriangleRotate3D(const TriangleVertex v[3], int32_t ax, int32_t ay, int32_t az, uint32_t) {
    CMatrix m;
    m.Rotation(ax, ay, az);
    triangle(v, m);
}

void CSprite2D::DrawStrip(const float* x, const float* y, const float* z, const float* half_width, const int32_t* angle,
                          const uint32_t* color, int32_t n, const SpriteRect& source) {
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, &source, 1, CTextureMgr::texelOffset, 1.0f, uv);
    // A ribbon needs two points to span a segment; one point would also make the divisor below
    // zero.
    if (n < 2) return;
    const float inv = 1.0f / static_cast<float>(n - 1);
    // The left (-1) or right (+1) point of point k.
    auto side = [&](int32_t k, float dir) {
        // The offset is (-sine, cosine), at right angles to the direction of travel, so angle 0
        // here means a ribbon running right, not up as on a ring. Point (100, 100) with half width
        // 5 and angle 0 gives left (100, 95) and right (100, 105).
        const float ox = -sine_entry(angle[k]) * half_width[k], oy = sine_entry(angle[k] + 16384) * half_width[k];
        ScreenVertex v{};
        v.x = x[k] + dir * ox;
        v.y = y[k] + dir * oy;
        v.z = z[k];
        v.rhw = 1.0f;
        v.color = color[k];
        v.uv[0][0] = dir < 0 ? uv[0].left : uv[0].right;
        // V advances by point number, not by distance: of five points, the third gets the middle
        // of the source. Unevenly spaced points therefore stretch the picture.
        v.uv[0][1] = uv[0].top + static_cast<float>(k) * (uv[0].bottom - uv[0].top) * inv;
        return v;
    };
    for (int32_t k = 0; k + 1 < n; ++k) {
        const ScreenVertex l0 = side(k, -1), r0 = side(k, 1), l1 = side(k + 1, -1), r1 = side(k + 1, 1);
        // The two triangles share the edge from l1 to r0. The next segment computes its first pair
        // from the same point, so the pieces join exactly.
        const ScreenVertex tris[6] = {l0, r0, l1, l1, r1, r0};
        Push(tris, 2);
    }
}
