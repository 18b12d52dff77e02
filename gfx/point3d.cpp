// World-space point batches and their manager.
#include "gfx/point3d.hpp"

#include "gfx/engine_managers.hpp"
#include "gfx/manager_create.hpp"

namespace gpu = plat::gpu;

CPoint3D::~CPoint3D() {
    LogRed("CPoint3D Destruct [%s]", name);
    LogBreak();
}

bool CPoint3D::Create(uint32_t capacity) {
    return CreateBuffers("CPoint3D::Create", capacity, 0);
}

bool CPoint3D::Push(const Vertex3D* records, uint32_t points) {
    return PushEach(records, points, 1);
}

void CPoint3D::Clear() {
    // Both go back together, as they measure the same stored content, once in vertices and once in
    // bytes.
    usedVertices = usedBytes = 0;
}

void CPoint3D::Flush() {
    FlushStore();
}

void CPoint3D::Render() {
    // One vertex makes one point, so the vertex count goes in undivided, where the triangle batch
    // divides by 3.
    DrawStore(gpu::PT_POINTLIST, usedVertices, world);
}

CPoint3D* CPoint3DMgr::Create(uint32_t capacity) {
    return create_logged<CPoint3D>(this, "CPoint3D::Create", [&](CPoint3D* p) { return p->Create(capacity); });
}

CPoint3DMgr* point3D_mgr = nullptr;

bool CreatePoint3DMgr() {
    // The nothrow form gives null when memory runs out, which the return turns into false instead
    // of an exception.
    point3D_mgr = new (std::nothrow) CPoint3DMgr(engine_device());
    return point3D_mgr != nullptr;
}

void DeletePoint3DMgr() {
    delete point3D_mgr;
    point3D_mgr = nullptr;
}
