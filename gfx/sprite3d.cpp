// The 3D sprite batch and its manager.
#include "gfx/sprite3d.hpp"

#include "gfx/engine_managers.hpp"
#include "gfx/manager_create.hpp"
#include "gfx/sine_table.hpp"
#include "gfx/texture.hpp"

namespace {

Vertex3D vertex(const float p[3], uint32_t color, const StageCoords coords[4], SpriteCorner c) {
    // Zeroed first, so that a field not written below holds no stray value.
    Vertex3D v{};
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
    v.color = color;
    sprite_corner_uv(coords, c, v.uv);
    return v;
}

// A local offset turned by the orienting matrix, then moved to the centre.
void place(const CMatrix& w, float ox, float oy, float oz, bool translate, float x, float y, float z, float out[3]) {
    // Turning comes before moving, so the centre itself is not turned. With translate set, the
    // matrix's own translation counts as well as x, y and z.
    map_point(w, ox, oy, oz, translate, out);
    out[0] += x;
    out[1] += y;
    out[2] += z;
}

} // namespace

CSprite3D::~CSprite3D() {
    LogRed("CSprite3D Destruct");
    LogBreak();
    for (CTexture*& t : stageTextures) {
        if (t) t->Release();
        t = nullptr;
    }
}

// Hides the base method to log around it. The base has to succeed first; on failure the success
// text and line break are left out.
bool CSprite3D::Create(uint32_t capacity, uint32_t type) {
    LogBlue("CSprite3D::Create");
    LogPrintf(" : ");
    if (!CPrimitive3D::Create(capacity, type)) return false;
    LogPrintf(" : ");
    LogGreen("Success!");
    LogBreak();
    return true;
}

void CSprite3D::SetTexture(uint32_t stage, CTexture* texture) {
    if (stage >= kSpriteStages) return;
    // Taking the new reference first matters when both are the same texture with a count of 1:
    // releasing first would reach 0 and destroy it.
    if (texture) texture->AddRef();
    if (stageTextures[stage]) stageTextures[stage]->Release();
    stageTextures[stage] = texture;
}

void CSprite3D::Render() {
    // Every stage is set, empty ones as null, and the textures held at this moment serve
    // everything pushed so far.
    for (uint32_t s = 0; s < kSpriteStages; ++s) CDeviceObject::SetTexture(s, stageTextures[s]);
    CPrimitive3D::Render();
}

void CSprite3D::push_quad(const Vertex3D c[4]) {
    const Vertex3D tris[6] = {c[0], c[1], c[2], c[2], c[3], c[0]};
    Push(tris, 2);
}

// Draws a flat quad in the local x-y plane of the style's world matrix. Width and height give its
// size, so the source rectangles affect only what it shows.
void CSprite3D::DrawRect(const CStyle& orient, float x, float y, float z, float width, float height,
                         const SpriteRect* src, uint32_t color, uint32_t stages) {
    const CMatrix w = orient.world;
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, src, stages, CTextureMgr::texelOffset, 1.0f, uv);
    const float hw = width * 0.5f, hh = height * 0.5f;
    // The picture's left lies on local +x and its top on +y: width 2 and height 4 put the top-left
    // corner at (1, 2). Changing a sign here mirrors the picture.
    const float ox[4] = {hw, -hw, -hw, hw}, oy[4] = {hh, hh, -hh, -hh};
    constexpr SpriteCorner kCorners[4] = {kLeftTop, kRightTop, kRightBottom, kLeftBottom};
    Vertex3D c[4];
    for (int i = 0; i < 4; ++i) {
        float p[3];
        // Unlike the rings and cylinders below, the quad takes the matrix's translation too, so
        // its centre is that translation plus (x, y, z).
        place(w, ox[i], oy[i], 0.0f, true, x, y, z, p);
        c[i] = vertex(p, color, uv, kCorners[i]);
    }
    push_quad(c);
}

void CSprite3D::DrawRing(const CStyle& orient, float x, float y, float z, const SpriteRect* src, float r1, float r2,
                         uint32_t c1, uint32_t c2, int32_t n, float v_factor, uint32_t stages) {
    // Without segments there is nothing to draw, so the coordinate work is skipped.
    if (n <= 0) return;
    const CMatrix w = orient.world;
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, src, stages, CTextureMgr::texelOffset, v_factor, uv);
    auto point = [&](int32_t a, float r, uint32_t color, SpriteCorner k) {
        float p[3];
        // Angle 0 gives the local offset (0, -r) and 16,384 gives (r, 0). The matrix only turns
        // and scales these; its translation is left out, so (x, y, z) alone is the centre.
        place(w, sine_entry(a) * r, sine_entry(a - 16384) * r, 0.0f, false, x, y, z, p);
        return vertex(p, color, uv, k);
    };
    for (int32_t i = 0; i < n; ++i) {
        const int32_t a0 = segment_angle(i, n), a1 = segment_angle(i + 1, n);
        // The source's left side lies on radius r2 and its right side on r1. Each end has one
        // colour, so the colours blend across the ring's width.
        const Vertex3D c[4] = {point(a0, r2, c2, kLeftBottom), point(a1, r2, c2, kLeftTop),
                               point(a1, r1, c1, kRightTop), point(a0, r1, c1, kRightBottom)};
        push_quad(c);
    }
}

// The axis of the cylinder is the local z axis, with half the height on either side of the centre;
// the style's matrix tilts it.
void CSprite3D::DrawCylinder(const CStyle& orient, float x, float y, float z, const SpriteRect* src, float radius,
                             float height, uint32_t color, int32_t n, float v_factor, uint32_t stages) {
    if (n <= 0) return;
    const CMatrix w = orient.world;
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, src, stages, CTextureMgr::texelOffset, v_factor, uv);
    auto point = [&](int32_t a, float edge, SpriteCorner k) {
        float p[3];
        place(w, sine_entry(a) * radius, sine_entry(a - 16384) * radius, edge * height * 0.5f, false, x, y, z, p);
        return vertex(p, color, uv, k);
    };
    for (int32_t i = 0; i < n; ++i) {
        const int32_t a0 = segment_angle(i, n), a1 = segment_angle(i + 1, n);
        // The start angle's high corner takes the one pair the other three leave.
        const Vertex3D c[4] = {point(a0, -1, kRightTop), point(a0, 1, kLeftTop), point(a1, 1, kLeftBottom),
                               point(a1, -1, kRightBottom)};
        push_quad(c);
    }
}

// Shared body of the three strip methods. The points are used as given, with no style matrix or
// centre; the plane only decides along which two axes the ribbon is widened.
void CSprite3D::strip(Plane plane, const float* x, const float* y, const float* z, const float* half_width,
                      const int32_t* angle, const uint32_t* color, int32_t n, const SpriteRect& source) {
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, &source, 1, CTextureMgr::texelOffset, 1.0f, uv);
    // Fewer than two points make no segment, and one point would make the division below one by
    // zero.
    if (n < 2) return;
    const float inv = 1.0f / static_cast<float>(n - 1);
    auto side = [&](int32_t k, float dir) {
        const float sn = sine_entry(angle[k]) * half_width[k], cs = sine_entry(angle[k] + 16384) * half_width[k];
        // The offset is (-sn, cs, 0) in XY, (0, cs, -sn) in YZ and (-sn, 0, cs) in XZ. With half
        // width 3, angle 0 gives (0, 3, 0), (0, 3, 0) and (0, 0, 3); angle 16,384 gives (-3, 0,
        // 0), (0, 0, -3) and (-3, 0, 0).
        const float o[3] = {plane == Plane::YZ ? 0.0f : -sn, plane == Plane::XZ ? 0.0f : cs,
                            plane == Plane::XY   ? 0.0f
                            : plane == Plane::YZ ? -sn
                                                 : cs};
        Vertex3D v{};
        v.x = x[k] + dir * o[0];
        v.y = y[k] + dir * o[1];
        v.z = z[k] + dir * o[2];
        v.color = color[k];
        v.uv[0][0] = dir < 0 ? uv[0].left : uv[0].right;
        // Three points get the top, middle and bottom of the source, whatever the distances
        // between them.
        v.uv[0][1] = uv[0].top + static_cast<float>(k) * (uv[0].bottom - uv[0].top) * inv;
        return v;
    };
    for (int32_t k = 0; k + 1 < n; ++k) {
        // The end pair is computed again as the next segment's start, from the same inputs, so
        // neighbours meet without a crack.
        const Vertex3D l0 = side(k, -1), r0 = side(k, 1), l1 = side(k + 1, -1), r1 = side(k + 1, 1);
        const Vertex3D tris[6] = {l0, r0, l1, l1, r1, r0};
        Push(tris, 2);
    }
}

// All arrays must hold n entries, as every point reads its position, half width, angle and colour
// at the same index.
void CSprite3D::DrawStripXY(const float* x, const float* y, const float* z, const float* half_width,
                            const int32_t* angle, const uint32_t* color, int32_t n, const SpriteRect& source) {
    strip(Plane::XY, x, y, z, half_width, angle, color, n, source);
}

void CSprite3D::DrawStripYZ(const float* x, const float* y, const float* z, const float* half_width,
                            const int32_t* angle, const uint32_t* color, int32_t n, const SpriteRect& source) {
    strip(Plane::YZ, x, y, z, half_width, angle, color, n, source);
}

void CSprite3D::DrawStripXZ(const float* x, const float* y, const float* z, const float* half_width,
                            const int32_t* angle, const uint32_t* color, int32_t n, const SpriteRect& source) {
    strip(Plane::XZ, x, y, z, half_width, angle, color, n, source);
}

CSprite3D* CSprite3DMgr::Create(uint32_t capacity, uint32_t type) {
    return create_logged<CSprite3D>(this, "CSprite3D::Create", [&](CSprite3D* s) { return s->Create(capacity, type); });
}

CSprite3DMgr* sprite3D_mgr = nullptr;

bool CreateSprite3DMgr() {
    // The manager keeps to the device that exists at this call, so the engine's device has to be
    // there first.
    sprite3D_mgr = new (std::nothrow) CSprite3DMgr(engine_device());
    return sprite3D_mgr != nullptr;
}

void DeleteSprite3DMgr() {
    // Deleting null does nothing, so this may follow a failed creation or be called twice.
    delete sprite3D_mgr;
    sprite3D_mgr = nullptr;
}
