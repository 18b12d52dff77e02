// The 2D sprite batch: its stages, rendering, the quads and the manager.
#include "gfx/sprite2d.hpp"

#include "gfx/engine_managers.hpp"
#include "gfx/manager_create.hpp"
#include "gfx/sine_table.hpp"
#include "gfx/texture.hpp"

namespace {

// Clockwise from the top left, the same order as the corner position arrays of the quad methods;
// both must change together or the picture is mirrored or twisted.
constexpr SpriteCorner kQuadCorners[4] = {kLeftTop, kRightTop, kRightBottom, kLeftBottom};

} // namespace

ScreenVertex CSprite2D::make_vertex(float x, float y, float z, uint32_t color, const StageCoords coords[4],
                                    SpriteCorner c) {
    ScreenVertex v{};
    v.x = x;
    v.y = y;
    v.z = z;
    v.rhw = 1.0f;
    v.color = color;
    sprite_corner_uv(coords, c, v.uv);
    return v;
}

// Gives back the references that SetTexture took.
CSprite2D::~CSprite2D() {
    LogRed("CSprite2D Destruct");
    LogBreak();
    for (CTexture*& t : stageTextures) {
        if (t) t->Release();
        t = nullptr;
    }
}

void CSprite2D::SetTexture(uint32_t stage, CTexture* texture) {
    if (stage >= kSpriteStages) return;
    // The new texture is referenced before the old one is released: setting the texture a stage
    // already holds could otherwise drop its last reference. Null empties the stage.
    if (texture) texture->AddRef();
    if (stageTextures[stage]) stageTextures[stage]->Release();
    stageTextures[stage] = texture;
}

void CSprite2D::Render() {
    // The qualified name reaches the device object's method; a plain SetTexture would be the one
    // above, which only stores a reference. The whole batch is drawn with the textures held now,
    // so changing one between two draws affects quads already pushed.
    for (uint32_t s = 0; s < kSpriteStages; ++s) CDeviceObject::SetTexture(s, stageTextures[s]);
    CPrimitive2D::Render();
}

// Corners c0-c3 go in as the triangles (c0, c1, c2) and (c2, c3, c0).
void CSprite2D::push_quad(const ScreenVertex c[4]) {
    // Both triangles share the diagonal c2-c0 and wind the same way. Push counts triangles, not
    // vertices.
    const ScreenVertex tris[6] = {c[0], c[1], c[2], c[2], c[3], c[0]};
    Push(tris, 2);
}

// Coordinates are worked out from the stage textures at the time of the draw, so SetTexture has to
// come first.
void CSprite2D::DrawRect(const SpriteRect& r, float z, const SpriteRect* src, uint32_t color, uint32_t stages) {
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, src, stages, CTextureMgr::texelOffset, 1.0f, uv);
    const float xs[4] = {r.x, r.x + r.w, r.x + r.w, r.x}, ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
    ScreenVertex c[4];
    for (int i = 0; i < 4; ++i) c[i] = make_vertex(xs[i], ys[i], z, color, uv, kQuadCorners[i]);
    push_quad(c);
}

void CSprite2D::DrawRectRotate(const SpriteRect& r, float z, const SpriteRect* src, uint32_t color, int32_t angle,
                               uint32_t stages, float center_dx, float center_dy) {
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, src, stages, CTextureMgr::texelOffset, 1.0f, uv);
    // Halfway between the edges: x 100 and width 40 give (140 + 100) / 2 = 120, before the offset.
    const float cx = ((r.x + r.w) + r.x) * 0.5f + center_dx, cy = ((r.y + r.h) + r.y) * 0.5f + center_dy;
    const float sn = sine_entry(angle), cs = sine_entry(angle + 16384);
    const float xs[4] = {r.x, r.x + r.w, r.x + r.w, r.x}, ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
    ScreenVertex c[4];
    for (int i = 0; i < 4; ++i) {
        const float dx = xs[i] - cx, dy = ys[i] - cy;
        // At angle 16,384 sine is 1 and cosine 0, so a corner at (-20, -10) from the centre goes
        // to (10, -20): the top left becomes the top right.
        c[i] = make_vertex(cs * dx - sn * dy + cx, cs * dy + sn * dx + cy, z, color, uv, kQuadCorners[i]);
    }
    push_quad(c);
}

void CSprite2D::DrawRectRotate3D(const SpriteRect& r, float z, const SpriteRect* src, uint32_t color, int32_t ax,
                                 int32_t ay, int32_t az, uint32_t stages) {
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, src, stages, CTextureMgr::texelOffset, 1.0f, uv);
    const float cx = ((r.x + r.w) + r.x) * 0.5f, cy = ((r.y + r.h) + r.y) * 0.5f;
    const float hw = r.w / 2, hh = r.h / 2;
    const float ox[4] = {-hw, hw, hw, -hw}, oy[4] = {-hh, -hh, hh, hh};
    CMatrix m;
    m.Rotation(ax, ay, az);
    ScreenVertex c[4];
    for (int i = 0; i < 4; ++i) {
        float p[3];
        // The corners are offsets from the centre, so the quad turns in place; the turned depth is
        // added to z.
        map_point(m, ox[i], oy[i], 0.0f, false, p);
        c[i] = make_vertex(p[0] + cx, p[1] + cy, p[2] + z, color, uv, kQuadCorners[i]);
    }
    push_quad(c);
}

void CSprite2D::DrawRectMatrix(const CMatrix& matrix, const SpriteRect* src, uint32_t color, uint32_t stages) {
    StageCoords uv[4];
    sprite_stage_coords(stageTextures, src, stages, CTextureMgr::texelOffset, 1.0f, uv);
    // The size is read from the first source rectangle even when stages is 0, so src must not be
    // null.
    const float hw = src[0].w / 2, hh = src[0].h / 2;
    const float ox[4] = {-hw, hw, hw, -hw}, oy[4] = {-hh, -hh, hh, hh};
    ScreenVertex c[4];
    for (int i = 0; i < 4; ++i) {
        float p[3];
        // The matrix's own translation is applied here, since it is all that places the quad on
        // the screen.
        map_point(matrix, ox[i], oy[i], 0.0f, true, p);
        c[i] = make_vertex(p[0], p[1], p[2], color, uv, kQuadCorners[i]);
    }
    push_quad(c);
}

CSprite2D* CSprite2DMgr::Create(uint32_t capacity, uint32_t type, bool sorted) {
    return create_logged<CSprite2D>(this, "CSprite2D::Create",
                                    [&](CSprite2D* s) { return s->CPrimitive2D::Create(capacity, type, sorted); });
}

CSprite2DMgr* sprite2D_mgr = nullptr;

bool CreateSprite2DMgr() {
    // A failed allocation gives null and is reported as false. An earlier manager is not deleted
    // here, so DeleteSprite2DMgr belongs between two calls.
    sprite2D_mgr = new (std::nothrow) CSprite2DMgr(engine_device());
    return sprite2D_mgr != nullptr;
}

void DeleteSprite2DMgr() {
    delete sprite2D_mgr;
    sprite2D_mgr = nullptr;
}
