// World-space line batches and their manager.
#include "gfx/line3d.hpp"

#include "gfx/engine_managers.hpp"
#include "gfx/manager_create.hpp"

namespace gpu = plat::gpu;

CLine3D::~CLine3D() {
    LogRed("CLine3D Destruct");
    LogBreak();
}

bool CLine3D::Create(uint32_t capacity) {
    return CreateBuffers("CLine3D::Create", capacity, 0);
}

bool CLine3D::Push(const Vertex3D* records, uint32_t lines) {
    // The 2 is the number of records that make one line.
    return PushEach(records, lines, 2);
}

// Both counts are reset together so that vertices and bytes go on describing the same contents.
void CLine3D::Clear() {
    usedVertices = usedBytes = 0;
}

void CLine3D::Flush() {
    FlushStore();
}

void CLine3D::Render() {
    // Two vertices make a line, so 10 used vertices draw 5 lines.
    DrawStore(gpu::PT_LINELIST, usedVertices / 2, world);
}

CLine3D* CLine3DMgr::Create(uint32_t capacity) {
    return create_logged<CLine3D>(this, "CLine3D::Create", [&](CLine3D* l) { return l->Create(capacity); });
}

CLine3DMgr* line3D_mgr = nullptr;

bool CreateLine3DMgr() {
    // A failed allocation gives null here instead of throwing, and the result then reports false.
    line3D_mgr = new (std::nothrow) CLine3DMgr(engine_device());
    return line3D_mgr != nullptr;
}

void DeleteLine3DMgr() {
    delete line3D_mgr;
    line3D_mgr = nullptr;
}
