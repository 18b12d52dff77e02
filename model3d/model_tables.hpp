// The tables of the 3D model engine that the engine sets up at start and releases at exit.
#pragma once

namespace AnimationTable {
bool Initialize();
void Release();
} // namespace AnimationTable
namespace CameraTable {
bool Initialize();
void Release();
} // namespace CameraTable
namespace ModelTable {
bool Initialize();
void Release();
} // namespace ModelTable
namespace GridMeshTable {
bool Initialize();
void Release();
} // namespace GridMeshTable

bool CreateModelMgr();
void DeleteModelMgr();
