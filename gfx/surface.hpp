// Surfaces that are not part of a texture (off-screen, render-target, depth-stencil, loaded from a file, a copy of
// the front buffer) and their manager. The engine makes the manager; the game makes no surface.
#pragma once
#include <cstdint>

#include "gfx/texture.hpp"

class CSurface : public CBaseSurface {
public:
    explicit CSurface(CBaseMgr* manager) : CBaseSurface(manager) {}
    ~CSurface() override;

    void OnLostDevice() override;
    void OnResetDevice() override;
    bool SetRenderTarget() override;
    bool SetDepthStencil() override;

    virtual bool Create(uint32_t w, uint32_t h, uint32_t format_class);
    virtual bool CreateVram(uint32_t w, uint32_t h, uint32_t format_class);
    virtual bool CreateFromFile(const char* path, uint32_t format_class);
    virtual bool CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format_class);
    virtual bool CreateDepthStencil(uint32_t w, uint32_t h, uint32_t format_class);
    // Null rectangles mean the whole surface; both are clipped to the viewport first.
    virtual bool StretchCopy(const plat::gpu::Rect* dst_rect, CSurface* source, const plat::gpu::Rect* src_rect);
    virtual void* GetDC();
    virtual void ReleaseDC(void* dc);
    virtual void GetSurface(plat::gpu::Surface** out);

    uint8_t unused = 0;
    uint32_t formatClass = 0;
    plat::gpu::Surface* surface = nullptr;
    plat::gpu::Surface* baseSurface = nullptr;
    plat::gpu::Format surfaceFormat = plat::gpu::FMT_UNKNOWN;
    uint8_t renderTarget = 0, depthStencil = 0;

private:
    enum class Kind { Offscreen, RenderTarget, DepthStencil };
    bool create_sized(Kind kind, uint32_t w, uint32_t h, uint32_t format_class);
};

class CSurfaceMgr : public CDeviceObjectMgr {
public:
    explicit CSurfaceMgr(EngineDevice* device) : CDeviceObjectMgr(device) {}
    virtual CSurface* Create(uint32_t w, uint32_t h, uint32_t format_class);
    virtual CSurface* CreateVram(uint32_t w, uint32_t h, uint32_t format_class);
    virtual CSurface* CreateFromFile(const char* path, uint32_t format_class);
    virtual CSurface* CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format_class);
    virtual CSurface* CreateDepthStencil(uint32_t w, uint32_t h, uint32_t format_class);
};
