// Camera slots (projection, view, their product, position, render style) and the camera state the device and the
// meshes share.
#pragma once
#include <cstdint>

#include "gfx/matrix.hpp"
#include "gfx/style.hpp"

struct CameraSlot {
    uint8_t used;
    uint32_t refCount;
    CMatrix projection;
    CMatrix view;
    CMatrix viewProjection; // its inverse bounds the view volume
    float position[3];
    CStyle style;
};

namespace CameraTable {
// Slots the table takes at start; 0 means 32. A host may preset it.
extern uint32_t cameraCapacity;
extern CameraSlot* table;
// The camera whose view and projection the device holds, -1 for none.
extern int current;

// What the current camera left for the meshes and the frustum.
extern CMatrix currentProjection;
extern CMatrix currentView;
extern CMatrix currentViewProjection;
extern CMatrix currentInverse;
extern float currentPosition[3];

bool Initialize();
void Release();
void ReleaseCamera(int32_t index);
void ApplyCurrent();
} // namespace CameraTable
