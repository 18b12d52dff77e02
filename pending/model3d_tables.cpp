// Stand-ins for the 3D model engine's tables until it is built.
#include "model3d/model_tables.hpp"
#include "pending/pending_record.hpp"

bool AnimationTable::Initialize() {
    return pending_record("AnimationTable::Initialize");
}
void AnimationTable::Release() {
    pending_record("AnimationTable::Release");
}
bool CameraTable::Initialize() {
    return pending_record("CameraTable::Initialize");
}
void CameraTable::Release() {
    pending_record("CameraTable::Release");
}
bool ModelTable::Initialize() {
    return pending_record("ModelTable::Initialize");
}
void ModelTable::Release() {
    pending_record("ModelTable::Release");
}
bool GridMeshTable::Initialize() {
    return pending_record("GridMeshTable::Initialize");
}
void GridMeshTable::Release() {
    pending_record("GridMeshTable::Release");
}

namespace {
bool model_mgr = false;
}
bool CreateModelMgr() {
    return model_mgr = pending_record("CreateModelMgr");
}
void DeleteModelMgr() {
    if (model_mgr) pending_record("DeleteModelMgr");
    model_mgr = false;
}
