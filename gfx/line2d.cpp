// Screen-space line batches and their manager.
#include "gfx/line2d.hpp"

#include "gfx/engine_managers.hpp"
#include "gfx/manager_create.hpp"

namespace gpu = plat::gpu;

CLine2D::~CLine2D() {
    LogRed("CLine2D Destruct");
    LogBreak();
}

bool CLine2D::Create(uint32_t n) {
    return CreatePlain("CLine2D::Create", n);
}

void CLine2D::Transform(const ScreenVertex in[2], ScreenVertex out[2]) {
    out[0] = SnapTransform(in[0]);
    out[1] = SnapTransform(in[1]);
}

// Cuts the line at left, right, top and bottom in turn, each edge working on the ends the previous
// ones left. After a return of 0, out may hold a partly cut line and must not be drawn.
uint32_t CLine2D::Clip(const ScreenVertex in[2], ScreenVertex out[2]) {
    out[0] = in[0];
    out[1] = in[1];
    if (!clipOn) return 2;
    constexpr ClipEdge kOrder[4] = {kClipLeft, kClipRight, kClipTop, kClipBottom};
    const float bounds[4] = {clipLeft, clipRight, clipTop, clipBottom};
    for (int i = 0; i < 4; ++i) {
        const bool a = clip_inside(out[0], kOrder[i], bounds[i]), b = clip_inside(out[1], kOrder[i], bounds[i]);
        if (!a && !b) return 0; // both ends beyond the same edge
        // Only the outer end moves: with out[0] inside and out[1] beyond the right edge, out[1]
        // becomes the cut point.
        if (a != b) out[a ? 1 : 0] = clip_cut(out[0], out[1], kOrder[i], bounds[i]);
    }
    return 2;
}

bool CLine2D::Push(const ScreenVertex* vertices, uint32_t lines) {
    if (!has_store_) return false;
    for (uint32_t i = 0; i < lines; ++i) {
        ScreenVertex work[2], kept[2];
        Transform(vertices + 2 * i, work);
        const uint32_t n = Clip(work, kept);
        pushed += n;
        // With a capacity of 8 and 6 used, 6 + 2 >= 8 refuses the line. By then pushed has already
        // grown, so it counts refused lines too.
        if (used + n >= capacity) return false;
        StoreVertices(kept, n);
    }
    return true;
}

void CLine2D::Render() {
    DrawStore(gpu::PT_LINELIST, used / 2);
}

CLine2D* CLine2DMgr::Create(uint32_t n) {
    return create_logged<CLine2D>(this, "CLine2D::Create", [&](CLine2D* l) { return l->Create(n); });
}

CLine2DMgr* line2D_mgr = nullptr;

bool CreateLine2DMgr() {
    line2D_mgr = new (std::nothrow) CLine2DMgr(engine_device());
    return line2D_mgr != nullptr;
}

// Deleting null does nothing, so a call before creation or a second call has no effect.
void DeleteLine2DMgr() {
    delete line2D_mgr;
    line2D_mgr = nullptr;
}
