// Texture objects and their manager: every texture of the program is a CTexture made by the one CTextureMgr.
// Pictures fill a power-of-two texture (scaled into it); pixel positions become texture coordinates by dividing by
// the picture's size. Render targets and copies keep a system-memory base texture for reading back.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"
#include "platform/gpu/device.hpp"
#include "platform/gpu/image_file.hpp"

// What textures and surfaces share: the picture's size, the format and the resource size.
class CBaseSurface : public CDeviceObject {
public:
    explicit CBaseSurface(CBaseMgr* manager);

    virtual plat::gpu::Result LoadFromMemory(plat::gpu::Surface* surface, const void* bytes, uint32_t size,
                                             uint32_t dst_width, uint32_t dst_height, uint32_t color_key);
    virtual bool GetImageInfo(const void* bytes, uint32_t size);
    virtual uint32_t GetImageWidth() { return imageInfo.Width; }
    virtual uint32_t GetImageHeight() { return imageInfo.Height; }
    virtual uint32_t GetWidth() { return width; }
    virtual uint32_t GetHeight() { return height; }
    virtual plat::gpu::Format GetFormat() { return format; }
    virtual bool SetRenderTarget() = 0;
    virtual bool SetDepthStencil() = 0;

    // The whole file in an engine block ("not found" is logged); freed under the heap lock.
    static bool LoadFile(const char* path, uint8_t** data, uint32_t* size);
    static void FreeFile(uint8_t* data);

    plat::gpu::ImageInfo imageInfo{};
    plat::gpu::Format format = plat::gpu::FMT_UNKNOWN;
    uint32_t width = 0, height = 0;
};

class CTexture : public CBaseSurface {
public:
    explicit CTexture(CBaseMgr* manager) : CBaseSurface(manager) {}
    ~CTexture() override;

    void OnLostDevice() override;
    void OnResetDevice() override;
    bool SetRenderTarget() override;
    bool SetDepthStencil() override { return false; }

    virtual bool Create(uint32_t w, uint32_t h, uint32_t format_class);
    virtual bool CreateEx(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, plat::gpu::Format f,
                          plat::gpu::Pool p);
    virtual bool CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format_class);
    virtual bool CreateCopy(CTexture* source);
    virtual bool CreateFromQIM(const char* path, const char* entry, uint32_t format_class);
    virtual bool CreateFromFile(const char* path, uint32_t format_class, uint32_t color_key);
    virtual bool CreateFromMemory(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key,
                                  bool default_pool);
    virtual bool LoadImageFromMemory(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key,
                                     bool default_pool);
    virtual bool LoadImage(const char* path, uint32_t format_class, uint32_t color_key);
    virtual bool CreateTexture(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key,
                               bool default_pool);
    // Each out argument may be null.
    virtual bool Lock(const plat::gpu::Rect* rect, void** bits, int32_t* pitch, uint32_t* w, uint32_t* h,
                      plat::gpu::Format* f);
    virtual void Unlock();
    virtual bool StretchCopy(const plat::gpu::Rect* dst_rect, CTexture* source, const plat::gpu::Rect* src_rect,
                             bool scale);
    virtual bool CopyFrom();
    virtual void Fill(uint32_t color);
    virtual bool GetDC(void** dc);
    virtual void ReleaseDC(void* dc);
    virtual void UpdateTexture();
    virtual plat::gpu::Surface* GetSurfaceLevel();
    virtual plat::gpu::Surface* GetBaseSurface();
    virtual plat::gpu::Texture* GetTexture();
    virtual plat::gpu::Texture* GetBaseTexture();
    virtual float PixelToU(float x) { return x / static_cast<float>(imageInfo.Width); }
    virtual float PixelToV(float y) { return y / static_cast<float>(imageInfo.Height); }
    virtual bool SaveToFile(const char* path, plat::gpu::ImageFileFormat file_format);

    uint8_t locked = 0;
    int32_t restoreKind = 0; // 0 render targets and copies, 2 plain textures
    plat::gpu::Texture* texture = nullptr;
    plat::gpu::Texture* baseTexture = nullptr;
    plat::gpu::Pool pool = plat::gpu::POOL_DEFAULT;

private:
    void release_texture();
    void pot_size(uint32_t w, uint32_t h);
    void log_size_line();
    void begin_sized(uint32_t w, uint32_t h, uint32_t format_class, int32_t restore_kind, plat::gpu::Pool p);
    bool creation_failed(const char* text, plat::gpu::Result r); // logs with the texture size; false
};

class CTextureMgr : public CDeviceObjectMgr {
public:
    explicit CTextureMgr(EngineDevice* device) : CDeviceObjectMgr(device) {}

    virtual CTexture* Create(uint32_t w, uint32_t h, uint32_t format_class);
    virtual CTexture* CreateEx(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, plat::gpu::Format f,
                               plat::gpu::Pool p);
    virtual CTexture* CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format_class);
    virtual CTexture* CreateCopy(CTexture* source);
    virtual CTexture* CreateFromQIM(const char* path, const char* entry, uint32_t format_class);
    virtual CTexture* CreateFromFile(const char* path, uint32_t format_class, uint32_t color_key);
    virtual CTexture* CreateFromMemory(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key,
                                       bool default_pool);

    // The shift of texture coordinates that linear filtering asks for (0.5 or 0.0); the blitters read it.
    static float texelOffset;
};

CTexture* LoadTextureFileLocked(const char* path, uint32_t format_class, uint32_t color_key);
CTexture* LoadTextureMemoryLocked(const void* bytes, uint32_t size, uint32_t format_class, uint32_t ignored,
                                  bool default_pool);
