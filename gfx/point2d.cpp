// Screen-space point batches and their manager.
#include "gfx/point2d.hpp"

#include "gfx/engine_managers.hpp"
#include "gfx/manager_create.hpp"

namespace gpu = plat::gpu;

CPoint2D::~CPoint2D() {
    LogRed("CPoint2D Destruct [%s]", name);
    LogBreak();
}

bool CPoint2D::Create(uint32_t n) {
    return CreatePlain("CPoint2D::Create", n);
}

void CPoint2D::Transform(const ScreenVertex* in, ScreenVertex* out) {
    *out = SnapTransform(*in);
}

// The clip test comes after the transform, so the rectangle is compared with final screen
// coordinates. A clipped point is skipped and not counted in pushed, while a point without room is
// counted before the push stops.
bool CPoint2D::Push(const ScreenVertex* vertices, uint32_t points) {
    if (!has_store_) return false;
    for (uint32_t i = 0; i < points; ++i) {
        ScreenVertex v;
        Transform(vertices + i, &v);
        if (clipOn && (v.x < clipLeft || v.x > clipRight || v.y < clipTop || v.y > clipBottom)) continue;
        ++pushed;
        // One slot stays free: with capacity 4 and 3 points stored, 3 + 1 >= 4 refuses the fourth.
        if (used + 1 >= capacity) return false;
        StoreVertices(&v, 1);
    }
    return true;
}

void CPoint2D::Render() {
    // A point list takes one vertex a primitive, so used is the primitive count as it stands.
    DrawStore(gpu::PT_POINTLIST, used);
}

CPoint2D* CPoint2DMgr::Create(uint32_t n) {
    return create_logged<CPoint2D>(this, "CPoint2D::Create", [&](CPoint2D* p) { return p->Create(n); });
}

CPoint2DMgr* point2D_mgr = nullptr;

bool CreatePoint2DMgr() {
    point2D_mgr = new (std::nothrow) CPoint2DMgr(engine_device());
    return point2D_mgr != nullptr;
}

void DeletePoint2DMgr() {
    delete point2D_mgr;
    point2D_mgr = nullptr;
}
