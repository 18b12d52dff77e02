// The device layer: one per process, its state a set of static fields.
#pragma once
#include <cstdint>

// A display mode as the adapter survey records it.
struct Game3DDisplayMode {
    uint32_t Width, Height, RefreshRate, Format;
};

class Game3D {
public:
    static bool Initialize();
    static void Release();
    // Creates the device on the main window.
    static bool Start();
    static bool DeviceExists();
    // Shows the frame drawn last and recovers a lost device.
    static void Present();
    // Tells every device resource of a loss, resets the device (for a new back-buffer size after a switch between
    // window and full screen) and tells them of the reset; forced, it runs without a lost device.
    static void RestoreDevice(bool force);
    static void Reset2DZoom(float center_x, float center_y);
    static void Reset2DPerspective(float center_x, float center_y);
    // Clears the render target to the colour (A8R8G8B8).
    static void ClearTarget(uint32_t color);
    static bool BeginScene();
    static void EndScene();
    // The device lets a system box appear over it while set.
    static void SetDialogBoxMode(bool on);
    // What the survey found at start: the desktop, the modes chosen for full screen in 16-bit and 32-bit colour
    // (format 0 when none), and the texture memory the device reported free right after its creation.
    static Game3DDisplayMode desktopMode, mode16, mode32;
    static uint32_t texMemStart, texMemBase;
    // The device's free texture memory now; 0 without a device.
    static uint32_t GetAvailableTextureMem();
    // The name of a format number ("X8R8G8B8"), "UNKNOWN" for one without a name.
    static const char* GetFormatName(uint32_t format);
};
