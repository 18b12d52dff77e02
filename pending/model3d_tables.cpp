// Stand-ins for the 3D model engine's tables until it is built.
#include "model3d/model_tables.hpp"
#include "pending/call_record.hpp"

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

namespace {
bool model_mgr = false;
}
bool CreateModelMgr() {
    return model_mgr = stand_in_answer("CreateModelMgr");
}
void DeleteModelMgr() {
    if (model_mgr) stand_in_answer("DeleteModelMgr");
    model_mgr = false;
}
