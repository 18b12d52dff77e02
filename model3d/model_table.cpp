// The model slots, and the model manager that the engine start makes.
#include "model3d/model_table.hpp"

#include <cstring>
#include <new>

#include "gfx/engine_managers.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/model_alloc.hpp"
#include "model3d/model_mgr.hpp"
#include "model3d/slot_table.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

// Holds a table of counted model slots and makes or deletes the one model manager. Initialize must
// run before slots are used: it clears what an earlier start left, then allocates the table and
// records its length in slots, the bound for every index check.
uint32_t ModelTable::modelCapacity = 0;
ModelSlot* ModelTable::table = nullptr;
CModelMgr* model_mgr = nullptr;

namespace {
constexpr uint32_t kDefaultCapacity = 64;
uint32_t slots = 0;
bool refuse_mgr = false;
} // namespace

bool ModelTable::Initialize() {
    Release(); // what a start that stopped before the shutdown left behind
    CollisionMath::transform.Identity();
    table = slot_table_alloc<ModelSlot>(modelCapacity, kDefaultCapacity, &slots);
    if (!table) return false;
    LogBreak();
    return true;
}

void ModelTable::Release() {
    slot_table_free_all(table, &slots, ReleaseModel);
}

bool ModelTable::ReleaseModel(int32_t index) {
    if (!table || index < 0 || static_cast<uint32_t>(index) >= slots) return false;
    ModelSlot& s = table[index];
    if (!s.used) return false;
    // A count of 2 drops to 1 and the slot stays; 1 drops to 0 and the slot is freed. A count
    // already 0 is freed without being lowered, which would wrap it.
    if (s.refCount > 0 && --s.refCount > 0) return true;
    EngineFree(s.scratch);
    if (s.frameRoot) {
        CModelAlloc alloc;
        plat::xfile::frame_destroy(s.frameRoot, &alloc);
    }
    if (s.animController) s.animController->Release();
    // Clears used as well, so a repeated release returns false instead of freeing twice.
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
