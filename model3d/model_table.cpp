// The model slots, and the model manager that the engine start makes.
#include "model3d/model_table.hpp"

#include <cstring>
#include <new>

#include "gfx/engine_managers.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/model_mgr.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

uint32_t ModelTable::modelCapacity = 0;
ModelSlot* ModelTable::table = nullptr;
CModelMgr* model_mgr = nullptr;

namespace {
constexpr uint32_t kDefaultCapacity = 64;
uint32_t slots = 0;
bool refuse_mgr = false;
} // namespace

bool ModelTable::Initialize() {
    CollisionMath::transform.Identity();
    const uint32_t n = modelCapacity ? modelCapacity : kDefaultCapacity;
    const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(ModelSlot);
    if (bytes > 0xFFFFFFFFu) return false;
    table = static_cast<ModelSlot*>(EngineAlloc(static_cast<uint32_t>(bytes)));
    if (!table) return false;
    slots = n;
    LogBreak();
    return true;
}

void ModelTable::Release() {
    if (!table) return;
    for (uint32_t i = 0; i < slots; i++) {
        table[i].refCount = 1;
        ReleaseModel(static_cast<int32_t>(i));
    }
    EngineFree(table);
    table = nullptr;
    slots = 0;
}

bool ModelTable::ReleaseModel(int32_t index) {
    if (!table || index < 0 || static_cast<uint32_t>(index) >= slots) return false;
    ModelSlot& s = table[index];
    if (!s.used) return false;
    if (s.refCount > 0 && --s.refCount > 0) return true;
    EngineFree(s.scratch);
    if (s.frameRoot) model_hierarchy_destroy(s.frameRoot);
    if (s.animController) s.animController->Release();
    std::memset(&s, 0, sizeof(s));
    return true;
}

bool CreateModelMgr() {
    model_mgr = refuse_mgr ? nullptr : new (std::nothrow) CModelMgr(engine_device());
    return model_mgr != nullptr;
}

void DeleteModelMgr() {
    delete model_mgr;
    model_mgr = nullptr;
}

void model_mgr_refuse(bool on) {
    refuse_mgr = on;
}
