// The 3D triangle batch and its manager.
#include "gfx/primitive3d.hpp"

#include "gfx/engine_managers.hpp"
#include "gfx/manager_create.hpp"

namespace gpu = plat::gpu;

CPrimitive3D::~CPrimitive3D() {
    LogRed("CPrimitive3D Destruct [%s]", name);
    LogBreak();
}

bool CPrimitive3D::Create(uint32_t capacity, uint32_t type) {
    return CreateBuffers("CPrimitive3D::Create", capacity, type);
}

bool CPrimitive3D::Push(const Vertex3D* records, uint32_t triangles) {
    if (!vertices) return false;
    for (uint32_t t = 0; t < triangles; ++t) {
        // Counted before the room test, so the triangle that is refused is included, but those
        // after it in the same call are not.
        requestedVertices += 3;
        // A batch may fill up completely: capacity 6 holds two triangles, and so does capacity 8,
        // whose last two places stay empty.
        if (usedVertices + 3 > vertexCapacity) return false;
        StoreRecords(records + 3 * t, 3);
    }
    return true;
}

void CPrimitive3D::Clear() {
    // The requested count starts over as well, so it covers the pushes since the last clear.
    usedVertices = usedBytes = requestedVertices = 0;
}

void CPrimitive3D::Flush() {
    FlushStore();
}

void CPrimitive3D::Render() {
    // Push stores three vertices at a time, so the division leaves no remainder.
    DrawStore(gpu::PT_TRIANGLELIST, usedVertices / 3, world);
}

CPrimitive3D* CPrimitive3DMgr::Create(uint32_t capacity, uint32_t type) {
    return create_logged<CPrimitive3D>(this, "CPrimitive3D::Create",
                                       [&](CPrimitive3D* p) { return p->Create(capacity, type); });
}

CPrimitive3DMgr* primitive3D_mgr = nullptr;

bool CreatePrimitive3DMgr() {
    // Failure to get memory arrives as null and is reported as false.
    primitive3D_mgr = new (std::nothrow) CPrimitive3DMgr(engine_device());
    return primitive3D_mgr != nullptr;
}

void DeletePrimitive3DMgr() {
    delete primitive3D_mgr;
    primitive3D_mgr = nullptr;
}
