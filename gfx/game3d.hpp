// The device layer: one per process, its state a set of static fields. Creation and the adapter survey, the
// state caches, Present with the recovery after a lost device, render targets, format choice and the device texts.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"
#include "platform/gpu/device.hpp"

class CTexture;

// A material's states, applied in one call.
struct DeviceStateBlock {
    uint32_t samplers[4][14];
    uint32_t stages[4][33];
    int32_t blend;
    uint8_t alphaTest;
    uint8_t filter;
    uint8_t zEnable;
    uint8_t zWrite;
};

class Game3D {
public:
    // --- creation and the adapter survey ---
    static bool Initialize();
    static bool LoadDll();
    static bool LogAdapterInfo();
    static bool LogDeviceCaps();
    static void GetDeviceCaps(const plat::gpu::Caps& d3dcaps, uint8_t* out); // out: the 184-byte digest
    static bool Start();
    static plat::gpu::PresentParameters MakePresentParameters(void* window, bool windowed_set, bool colour32);
    static bool CreateDeviceOnPerfHud(void* focus_window, plat::gpu::PresentParameters* params);
    static void Release();
    static bool DeviceExists() { return device != nullptr; }

    // --- the state caches ---
    static void SetRenderState(uint32_t state, uint32_t value);
    static void SetStageState(uint32_t stage, uint32_t state, uint32_t value);
    static void SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value);
    static void SetBlendMode(int32_t mode);
    static void SetFilter(bool on);
    static void SetAlphaTest(bool on);
    static void SetFogColor(uint32_t colour);
    static void SelectVertexProcessing(uint32_t major, uint32_t minor);
    static void ApplyStateBlock(const DeviceStateBlock& block);
    static void Reset2DPerspective(float center_x, float center_y);
    static void Reset2DZoom(float center_x, float center_y);
    static void InitDeviceStates();
    static void RestoreDeviceStates();

    // --- showing the frame, loss and reset ---
    static void Present();
    static void RestoreDevice(bool force);
    // Frame helpers of the frame loop: clear the render target, scene brackets, system boxes over the device.
    static void ClearTarget(uint32_t color);
    static bool BeginScene();
    static void EndScene();
    static void SetDialogBoxMode(bool on);

    // --- render targets, formats and texts ---
    static void SetViewport(const plat::gpu::Rect* rect);
    static bool ClipRects(plat::gpu::Rect* dst, plat::gpu::Rect* src);
    static bool SetBackBufferTarget();
    static bool RestoreDepthStencil();
    static bool SetRenderTarget(CTexture* texture);
    static bool LockBackBuffer(void** bits, int32_t* pitch, plat::gpu::Format* format, uint32_t* width,
                               uint32_t* height);
    static CTexture* CaptureBackBuffer();
    static plat::gpu::Format ChooseFormat(uint32_t format_class, plat::gpu::Format format);
    static const char* GetFormatName(uint32_t format);
    // The device's free texture memory now; 0 without a device.
    static uint32_t GetAvailableTextureMem();
    static const char* GetErrorText(plat::gpu::Result result);

    // --- fields ---
    static bool d3dLibrary; // the device library is "loaded" (nothing to load here; kept for the start order)
    static plat::gpu::Direct3D* d3d;
    static plat::gpu::Device* device;
    static plat::gpu::Surface* backBuffer;
    static uint8_t caps[184];
    static char adapterName[128];
    static char adapterDriver[128];
    static char driverVersion[128];
    static plat::gpu::DisplayMode desktopMode;
    static plat::gpu::DisplayMode mode16, mode32;
    static uint8_t lists[7184];
    static plat::gpu::PresentParameters presentWindowed, presentFull;
    static uint8_t colour32;
    static uint8_t perfHud;
    static uint8_t softwareOnly;
    static uint32_t texMemStart, texMemBase;

    static uint32_t renderStates[210];
    static uint32_t stageStates[4][33];
    static uint32_t samplerStates[4][14];
    static CTexture* stageTextures[4];
    static DeviceStateBlock defaultStates;

    static plat::gpu::Viewport viewport;
    static CTexture* currentTarget;
    static uint8_t backBufferLocked;
    // Primitives drawn by the 2D and the 3D paths, for the frame statistics.
    static uint32_t primitiveCount;
    static uint32_t primitive3DCount;
};

// The effect list: the shader effects of the model engine, each told of loss and reset like a device object.
namespace VelaShaderFx {
extern CBaseList list;
void OnLostDevice();
void OnResetDevice();
} // namespace VelaShaderFx
