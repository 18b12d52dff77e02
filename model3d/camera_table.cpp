// The camera slots and the application of the current camera to the shared state, the frustum and the device.
#include "model3d/camera_table.hpp"

#include <cstring>
#include <new>

#include "gfx/game3d.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/slot_table.hpp"
#include "platform/gpu/xmath.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

// Keeps a table of camera slots and publishes the current one to state that the meshes, the
// frustum and the device read. Initialize allocates the table and must come first, as the other
// functions return at once without it. ApplyCurrent copies the slot out, so later changes to a
// slot show up only when it is applied again.
uint32_t CameraTable::cameraCapacity = 0;
CameraSlot* CameraTable::table = nullptr;
int CameraTable::current = -1;
CMatrix CameraTable::currentProjection;
CMatrix CameraTable::currentView;
CMatrix CameraTable::currentViewProjection;
CMatrix CameraTable::currentInverse;
float CameraTable::currentPosition[3] = {};

namespace {

constexpr uint32_t kDefaultCapacity = 32;
uint32_t slots = 0;

// A free slot: zeros, identity matrices, a reset style.
void clear_slot(CameraSlot* s) {
    std::memset(static_cast<void*>(s), 0, sizeof(*s));
    new (s) CameraSlot{};
    // Identity rather than zeros, so that a slot applied before it is filled still has a product
    // that can be inverted.
    s->projection.Identity();
    s->view.Identity();
    s->viewProjection.Identity();
    s->style.Init();
}

gpu::Matrix device_matrix(const CMatrix& m) {
    gpu::Matrix out;
    std::memcpy(out.m, m.matrix, sizeof(out.m));
    return out;
}

} // namespace

bool CameraTable::Initialize() {
    Release(); // what a start that stopped before the shutdown left behind
    table = slot_table_alloc<CameraSlot>(cameraCapacity, kDefaultCapacity, &slots);
    if (!table) return false;
    for (uint32_t i = 0; i < slots; i++) clear_slot(&table[i]);
    for (CMatrix* m : {&currentProjection, &currentView, &currentViewProjection, &currentInverse}) m->Identity();
    return true;
}

void CameraTable::Release() {
    if (!table) return;
    for (uint32_t i = 0; i < slots; i++) {
        CameraSlot& s = table[i];
        // Drops one reference per used slot: a count of 1 clears the slot, a count of 3 becomes 2
        // and the slot goes with the table.
        if (s.used && --s.refCount == 0) ReleaseCamera(static_cast<int32_t>(i));
    }
    EngineFree(table);
    table = nullptr;
    slots = 0;
}

void CameraTable::ReleaseCamera(int32_t index) {
    if (!table || index < 0 || static_cast<uint32_t>(index) >= slots) return;
    clear_slot(&table[index]);
}

void CameraTable::ApplyCurrent() {
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (!table || current < 0 || static_cast<uint32_t>(current) >= slots) return;
    const CameraSlot& s = table[current];
    std::memcpy(currentPosition, s.position, sizeof(currentPosition));
    currentView = s.view;
    currentProjection = s.projection;
    currentViewProjection = s.viewProjection;
    // BuildFrustumPlanes reads currentInverse, so the inverse has to be ready before that call.
    gpu::matrix_inverse(currentInverse.matrix, currentViewProjection.matrix);
    // Direct3D clip space runs from 0 to 1 in depth, but from -1 to 1 across and up.
    const float clipMin[3] = {-1.0f, -1.0f, 0.0f}, clipMax[3] = {1.0f, 1.0f, 1.0f};
    CollisionMath::BuildFrustumPlanes(clipMin, clipMax);
    if (Game3D::device) {
        const gpu::Matrix v = device_matrix(currentView), p = device_matrix(currentProjection);
        Game3D::device->SetTransform(gpu::TS_VIEW, &v);
        Game3D::device->SetTransform(gpu::TS_PROJECTION, &p);
    }
}
