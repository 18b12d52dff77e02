// The device layer: one per process, its state a set of static fields.
#pragma once
#include <cstdint>

class Game3D {
public:
    static bool Initialize();
    static void Release();
    // Creates the device on the main window.
    static bool Start();
    static bool DeviceExists();
    // Shows the frame drawn last and recovers a lost device.
    static void Present();
    static void Reset2DZoom(float center_x, float center_y);
    static void Reset2DPerspective(float center_x, float center_y);
    // Clears the render target to the colour (A8R8G8B8).
    static void ClearTarget(uint32_t color);
    static bool BeginScene();
    static void EndScene();
    // The device lets a system box appear over it while set.
    static void SetDialogBoxMode(bool on);
};
