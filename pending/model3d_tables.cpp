// Stand-ins for the 3D model engine's tables until it is built.
#include "gfx/engine_managers.hpp"
#include "model3d/model_tables.hpp"
#include "pending/call_record.hpp"

// Answers the model engine's table calls by name and manages the lifetime of one model manager.
// Each Initialize returns whatever stand_in_answer gives for its name, so a start-up sequence can
// be made to fail at a chosen table, while each Release ignores the answer. CreateModelMgr and
// DeleteModelMgr work as a pair on model_mgr, which other code sees only as a CDeviceObjectMgr.
bool AnimationTable::Initialize() {
    return stand_in_answer("AnimationTable::Initialize");
}
void AnimationTable::Release() {
    stand_in_answer("AnimationTable::Release");
}
bool CameraTable::Initialize() {
    return stand_in_answer("CameraTable::Initialize");
}
void CameraTable::Release() {
    stand_in_answer("CameraTable::Release");
}
bool ModelTable::Initialize() {
    return stand_in_answer("ModelTable::Initialize");
}
void ModelTable::Release() {
    stand_in_answer("ModelTable::Release");
}
bool GridMeshTable::Initialize() {
    return stand_in_answer("GridMeshTable::Initialize");
}
void GridMeshTable::Release() {
    stand_in_answer("GridMeshTable::Release");
}

int CameraTable::current = -1;
void CameraTable::ApplyCurrent() {
    stand_in_record("CameraTable::ApplyCurrent");
}
void GridMeshTable::OnLostDevice() {
    stand_in_record("GridMeshTable::OnLostDevice");
}
void GridMeshTable::OnResetDevice() {
    stand_in_record("GridMeshTable::OnResetDevice");
}

// An empty model manager: it holds no models yet, so loss and reset only leave a trace.
namespace {
// The trace names say CModelMgr, not this class, so a check on the recorded calls must look for
// that name.
class EmptyModelMgr : public CDeviceObjectMgr {
public:
    explicit EmptyModelMgr(EngineDevice* d) : CDeviceObjectMgr(d) {}
    void OnLostDevice() override { stand_in_record("CModelMgr::OnLostDevice"); }
    void OnResetDevice() override { stand_in_record("CModelMgr::OnResetDevice"); }
};
} // namespace

CDeviceObjectMgr* model_mgr = nullptr;
bool CreateModelMgr() {
    // Asked before the allocation: a refused creation leaves model_mgr unchanged.
    if (!stand_in_answer("CreateModelMgr")) return false;
    model_mgr = new EmptyModelMgr(engine_device());
    return true;
}
void DeleteModelMgr() {
    if (!model_mgr) return;
    stand_in_answer("DeleteModelMgr");
    delete model_mgr;
    model_mgr = nullptr;
}
