// The device layer: one per process, its state a set of static fields.
#pragma once
#include <cstdint>

// A display mode as the adapter survey records it.
struct Game3DDisplayMode {
    uint32_t Width, Height, RefreshRate, Format;
};

class Game3D {
public:
    // What the survey found at start: the desktop, the modes chosen for full screen in 16-bit and 32-bit colour
    // (format 0 when none), and the texture memory the device reported free right after its creation.
    static Game3DDisplayMode desktopMode, mode16, mode32;
    static uint32_t texMemStart, texMemBase;
    // The device's free texture memory now; 0 without a device.
    static uint32_t GetAvailableTextureMem();
    // The name of a format number ("X8R8G8B8"), "UNKNOWN" for one without a name.
    static const char* GetFormatName(uint32_t format);
};
