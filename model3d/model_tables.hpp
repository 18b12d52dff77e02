// The tables of the 3D model engine that the engine sets up at start and releases at exit.
#pragma once
#include "gfx/object_model.hpp"

namespace AnimationTable {
bool Initialize();
void Release();
} // namespace AnimationTable
namespace CameraTable {
bool Initialize();
void Release();
// The camera whose view and projection the device holds, -1 for none.
extern int current;
void ApplyCurrent();
} // namespace CameraTable
namespace ModelTable {
bool Initialize();
void Release();
} // namespace ModelTable
namespace GridMeshTable {
bool Initialize();
void Release();
// Device loss and reset, under the table's own lock.
void OnLostDevice();
void OnResetDevice();
} // namespace GridMeshTable

// The model manager singleton.
extern CDeviceObjectMgr* model_mgr;
bool CreateModelMgr();
void DeleteModelMgr();
