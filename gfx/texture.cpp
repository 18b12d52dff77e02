/*
 * Manages device textures from creation through locking, copying and drawing into them to their
 * rebuild after a device loss. Each CTexture can hold two objects: the device texture, and a
 * system-memory copy that the CPU can reach. UpdateTexture moves pixels from the copy to the
 * device and CopyFrom moves them back. The pool and restoreKind recorded at creation decide which
 * object is locked, what a lost device drops and how a reset rebuilds it. The manager wraps each
 * creation, names most results and uses the names of loaded files to find textures it already has.
 */
#include "gfx/texture.hpp"

#include <cstdio>
#include <cstring>

#include "gfx/ascii_case.hpp"
#include "gfx/critical_section.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "gfx/qim_loader.hpp"
#include "platform/lock.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

float CTextureMgr::texelOffset = 0.0f;

namespace {

void log_line_red(const char* format, const char* text) {
    LogRed(format, text);
    LogBreak();
}

// Clears the pointer after the release, so it can be called again or on null. The error paths
// below use this to drop pointers that may not have been filled.
template <typename T> void drop(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

} // namespace

// --- CBaseSurface --------------------------------------------------------------------------------------------------

CBaseSurface::CBaseSurface(CBaseMgr* manager) : CDeviceObject(manager) {}

// The source rectangle comes from imageInfo, so GetImageInfo must have run on the same bytes
// first. The image is stretched to the target, not padded: 200 x 100 pixels fill a 256 x 128
// surface completely. In D3DX a colour key of 0 switches keying off.
gpu::Result CBaseSurface::LoadFromMemory(gpu::Surface* surface, const void* bytes, uint32_t size, uint32_t dst_width,
                                         uint32_t dst_height, uint32_t color_key) {
    gpu::Rect dr{0, 0, static_cast<int32_t>(dst_width), static_cast<int32_t>(dst_height)};
    gpu::Rect sr{0, 0, static_cast<int32_t>(imageInfo.Width), static_cast<int32_t>(imageInfo.Height)};
    return gpu::LoadSurfaceFromFileInMemory(surface, nullptr, &dr, bytes, size, &sr, gpu::FILTER_TRIANGLE, color_key,
                                            nullptr);
}

bool CBaseSurface::LoadFile(const char* path, uint8_t** data, uint32_t* size) {
    if (FileLoad(path, data, size)) return true;
    // The log line is left open on purpose, so that CTexture::CreateFromFile can finish it with
    // its own result text.
    LogPrintf("ファイルがみつかりません");
    LogPrintf(" : ");
    return false;
}

// The heap lock is held around mem_free, so callers should pass file buffers through here and not
// free them directly.
void CBaseSurface::FreeFile(uint8_t* data) {
    plat::LockGuard guard(heap_lock());
    mem_free(data);
}

// The result goes into the member imageInfo, which later steps read for the image size and format.
bool CBaseSurface::GetImageInfo(const void* bytes, uint32_t size) {
    gpu::Result r = gpu::GetImageInfoFromFileInMemory(bytes, size, &imageInfo);
    if (gpu::failed(r)) {
        log_line_red("ファイルの読み込みに失敗しました [ %s ]", Game3D::GetErrorText(r));
        return false;
    }
    return true;
}

// --- CTexture ------------------------------------------------------------------------------------------------------

CTexture::~CTexture() {
    // A later texture made at the same address must not pass for this one in the blitters' bind cache.
    for (CTexture*& bound : Game3D::stageTextures)
        if (bound == this) bound = nullptr;
    drop(baseTexture);
    drop(texture);
}

// Leaves baseTexture alone, so the system-memory copy is still there when the device texture is
// rebuilt.
void CTexture::release_texture() {
    drop(texture);
}

// Rounds each side up to a power of two and then halves it until the device accepts it: 300 x 200
// gives 512 x 256, and a side of 0 gives 1. The texture can therefore be larger or smaller than
// the image, whose own size stays in imageInfo.
void CTexture::pot_size(uint32_t w, uint32_t h) {
    width = 1;
    while (width < w) width <<= 1;
    height = 1;
    while (height < h) height <<= 1;
    gpu::Caps c{};
    Game3D::device->GetDeviceCaps(&c);
    while (width > c.MaxTextureWidth) width >>= 1;
    while (height > c.MaxTextureHeight) height >>= 1;
}

void CTexture::log_size_line() {
    LogPrintf(" : SIZE [ %d x %d ] FORMAT [ %s ] : ", static_cast<int>(width), static_cast<int>(height),
              Game3D::GetFormatName(format));
}

// Keeps the requested size in imageInfo, while pot_size puts the real texture size into width and
// height. StretchCopy later scales by the ratio of the two.
void CTexture::begin_sized(uint32_t w, uint32_t h, uint32_t format_class, int32_t restore_kind, gpu::Pool p) {
    format = imageInfo.Format = Game3D::ChooseFormat(format_class, gpu::FMT_UNKNOWN);
    imageInfo.Width = w;
    imageInfo.Height = h;
    restoreKind = restore_kind;
    pool = p;
    pot_size(w, h);
}

// The text must take two %d and one %s, in that order. The answer is always false, so a caller can
// log and fail in one return statement.
bool CTexture::creation_failed(const char* text, gpu::Result r) {
    LogRed(text, static_cast<int>(width), static_cast<int>(height), Game3D::GetErrorText(r));
    LogBreak();
    return false;
}

bool CTexture::Create(uint32_t w, uint32_t h, uint32_t format_class) {
    LogBlue("CTexture::Create");
    // Direct3D restores managed textures by itself after a device loss, so OnLostDevice and
    // OnResetDevice pass over this one.
    begin_sized(w, h, format_class, 2, gpu::POOL_MANAGED);
    gpu::Result r = Game3D::device->CreateTexture(width, height, 1, 0, format, gpu::POOL_MANAGED, &texture);
    if (gpu::failed(r)) return creation_failed(" テクスチャの生成に失敗しました [ %d x %d ] [ %s ]", r);
    log_size_line();
    return true;
}

bool CTexture::CreateEx(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, gpu::Format f, gpu::Pool p) {
    LogBlue("CTexture::CreateEx");
    format = imageInfo.Format = f;
    // 0 marks a render target and 2 a texture without that usage. CopyFrom reads back only kind 0,
    // and OnResetDevice uses the kind to choose the usage flags.
    restoreKind = (usage & gpu::USAGE_RENDERTARGET) ? 0 : 2;
    pool = p;
    // The size is taken as given, without the rounding of pot_size, so image size and texture size
    // are equal here.
    imageInfo.Width = width = w;
    imageInfo.Height = height = h;
    gpu::Result r = Game3D::device->CreateTexture(w, h, levels, usage, f, p, &texture);
    if (gpu::failed(r)) return creation_failed("テクスチャの生成に失敗しました [ %d x %d ] [ %s ]", r);
    log_size_line();
    return true;
}

bool CTexture::CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format_class) {
    LogBlue("CTexture::CreateRenderTarget");
    begin_sized(w, h, format_class, 0, gpu::POOL_DEFAULT);
    // A default-pool render target cannot be locked, so a system-memory twin of the same size and
    // format is made first. CopyFrom fills it when the pixels are needed.
    gpu::Result r = Game3D::device->CreateTexture(width, height, 1, 0, format, gpu::POOL_SYSTEMMEM, &baseTexture);
    if (gpu::failed(r)) return creation_failed("ベーステクスチャの生成に失敗しました [ %d x %d ] [ %s ]", r);
    r = Game3D::device->CreateTexture(width, height, 1, gpu::USAGE_RENDERTARGET, format, gpu::POOL_DEFAULT, &texture);
    if (gpu::failed(r)) return creation_failed("テクスチャの生成に失敗しました [ %d x %d ] [ %s ]", r);
    log_size_line();
    LogGreen("Success!");
    LogBreak();
    return true;
}

// Takes the pixels through system memory: source to baseTexture with GetRenderTargetData, then
// baseTexture to texture with UpdateTexture. The source must not be null.
bool CTexture::CreateCopy(CTexture* source) {
    imageInfo = source->imageInfo;
    width = source->width;
    height = source->height;
    format = source->format;
    restoreKind = 0;
    pool = gpu::POOL_DEFAULT;
    gpu::Result r = Game3D::device->CreateTexture(width, height, 1, 0, format, gpu::POOL_SYSTEMMEM, &baseTexture);
    if (gpu::succeeded(r)) r = Game3D::device->CreateTexture(width, height, 1, 0, format, gpu::POOL_DEFAULT, &texture);
    if (gpu::failed(r)) {
        LogRed("テクスチャの生成に失敗しました [ %d x %d ] [ %s ]", static_cast<int>(width), static_cast<int>(height),
               Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    gpu::Surface* src = nullptr;
    gpu::Surface* dst = nullptr;
    // GetRenderTargetData needs a render-target source and a system-memory target of equal size
    // and format, which is why these were copied from the source above. A source without a texture
    // is given an error code, so it takes the same failure path.
    r = source->texture ? source->texture->GetSurfaceLevel(0, &src) : gpu::ERR_INVALIDCALL;
    if (gpu::succeeded(r)) r = baseTexture->GetSurfaceLevel(0, &dst);
    if (gpu::succeeded(r)) r = Game3D::device->GetRenderTargetData(src, dst);
    // Both references are dropped before the result is tested, so success and failure alike give
    // them back.
    drop(src);
    drop(dst);
    if (gpu::failed(r)) {
        log_line_red("テクスチャのコピーに失敗しました [ %s ]", Game3D::GetErrorText(r));
        return false;
    }
    UpdateTexture();
    log_size_line();
    return true;
}

bool CTexture::CreateFromMemory(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key,
                                bool default_pool) {
    LogBlue("CTexture::CreateFromMemory");
    bool ok = LoadImageFromMemory(bytes, size, format_class, color_key, default_pool);
    if (ok)
        LogGreen("Success!");
    else
        LogRed("Failed!");
    LogBreak();
    return ok;
}

bool CTexture::CreateFromFile(const char* path, uint32_t format_class, uint32_t color_key) {
    LogBlue("CTexture::CreateFromFile");
    LogPrintf(" : [ %s ] : ", path);
    bool ok = LoadImage(path, format_class, color_key);
    if (ok)
        LogGreen("Success!");
    else
        LogRed("Failed!");
    LogBreak();
    return ok;
}

bool CTexture::CreateFromQIM(const char* path, const char* entry, uint32_t format_class) {
    LogBlue("CTexture::CreateFromQIM");
    LogPrintf(": [ %s / %s ] : ", path, entry);
    CQimLoader loader;
    if (const char* error = loader.Load(path, entry)) {
        log_line_red("ファイルの読み込みに失敗しました [ %s ]", error);
        LogRed("Failed!");
        LogBreak();
        loader.Free();
        return false;
    }
    // The DDS bytes belong to the loader, so Free may come only after the texture has been filled
    // from them.
    bool ok = LoadImageFromMemory(loader.GetDds(), loader.GetDdsSize(), format_class, 0, false);
    if (ok)
        LogGreen("Success!");
    else
        LogRed("Failed!");
    LogBreak();
    loader.Free();
    return ok;
}

bool CTexture::LoadImageFromMemory(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key,
                                   bool default_pool) {
    // A texture from an earlier load is dropped first, because CreateTexture stores the new one
    // into the same pointer.
    release_texture();
    if (GetImageInfo(bytes, size) && CreateTexture(bytes, size, format_class, color_key, default_pool)) return true;
    release_texture();
    return false;
}

bool CTexture::LoadImage(const char* path, uint32_t format_class, uint32_t color_key) {
    release_texture();
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!LoadFile(path, &data, &size)) return false;
    bool ok = false;
    if (!GetImageInfo(data, size)) {
        LogPrintf("画像データの展開に失敗");
        LogPrintf(" : ");
    } else if (!CreateTexture(data, size, format_class, color_key, false)) {
        LogPrintf("テクスチャの生成に失敗");
        LogPrintf(" : ");
    } else {
        ok = true;
    }
    // Reached by each outcome after the file has been loaded. The texture needs no release here,
    // because CreateTexture drops it on its own failures.
    FreeFile(data);
    return ok;
}

bool CTexture::CreateTexture(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key,
                             bool default_pool) {
    pot_size(imageInfo.Width, imageInfo.Height);
    restoreKind = 2;
    // Unlike the sized creations, this one passes the image's own format to ChooseFormat.
    format = Game3D::ChooseFormat(format_class, imageInfo.Format);
    const gpu::Pool first = default_pool ? gpu::POOL_DEFAULT : gpu::POOL_MANAGED;
    const gpu::Pool second = default_pool ? gpu::POOL_MANAGED : gpu::POOL_DEFAULT;
    // Pools are tried in order until one works. With default_pool the order is default, managed,
    // scratch, system memory; without it, managed comes before default.
    const gpu::Pool tries[4] = {first, second, gpu::POOL_SCRATCH, gpu::POOL_SYSTEMMEM};
    gpu::Result r = gpu::E_FAIL;
    for (gpu::Pool p : tries) {
        r = Game3D::device->CreateTexture(width, height, 1, 0, format, p, &texture);
        if (gpu::succeeded(r)) {
            // The pool that worked may not be the one asked for. Lock, GetBaseSurface and the
            // device-loss methods branch on this value, so it has to be the real one.
            pool = p;
            break;
        }
    }
    if (gpu::failed(r)) {
        release_texture();
        return creation_failed("テクスチャの生成に失敗しました [ %d x %d ] [ %s ]", r);
    }
    for (uint32_t level = 0; level < texture->GetLevelCount(); ++level) {
        gpu::Surface* s = nullptr;
        r = texture->GetSurfaceLevel(level, &s);
        if (gpu::failed(r)) {
            log_line_red("サーフェイスの取得に失敗しました [ %s ]", Game3D::GetErrorText(r));
            release_texture();
            return false;
        }
        gpu::SurfaceDesc d{};
        s->GetDesc(&d);
        // The image is scaled to the size of the level, which may differ from the image's size
        // because of pot_size.
        r = LoadFromMemory(s, bytes, size, d.Width, d.Height, color_key);
        // Releases the reference that GetSurfaceLevel added. It comes before the result test so
        // that the failure path gives it back too.
        s->Release();
        if (gpu::failed(r)) {
            log_line_red("画像の読み込みに失敗しました [ %s ]", Game3D::GetErrorText(r));
            release_texture();
            return false;
        }
    }
    LogPrintf("SIZE [ %d x %d ] FORMAT [ %s ] MIPMAP [ %d ] : ", static_cast<int>(width), static_cast<int>(height),
              Game3D::GetFormatName(format), static_cast<int>(texture->GetLevelCount()));
    UpdateTexture();
    return true;
}

// Gives access to level 0 of the object the CPU can reach. The output pointers may be null when a
// value is not wanted. After writing to a default-pool texture, call Unlock and then
// UpdateTexture, or the changes stay in the system-memory copy.
bool CTexture::Lock(const gpu::Rect* rect, void** bits, int32_t* pitch, uint32_t* w, uint32_t* h, gpu::Format* f) {
    if (!texture) return false;
    if (locked) {
        // A second lock changes nothing; the first one is still good.
        LogPrintf("テクスチャは既にロックされています");
        LogBreak();
        return false;
    }
    // Brings the copy of a render target up to date before it is locked. The result is ignored
    // because CopyFrom also answers false for textures that need no read-back.
    CopyFrom();
    gpu::Texture* t = pool == gpu::POOL_DEFAULT ? baseTexture : texture;
    if (!t) return false; // a default-pool texture without its copy in memory cannot be locked
    gpu::LockedRect lr{};
    gpu::Result r = t->LockRect(0, &lr, rect, 0);
    if (gpu::failed(r)) {
        log_line_red("テクスチャのロックに失敗しました [ %s ]", Game3D::GetErrorText(r));
        return false;
    }
    // Set only once LockRect has worked, so that Unlock does not unlock something that was never
    // locked.
    locked = 1;
    if (bits) *bits = lr.pBits;
    if (pitch) *pitch = lr.Pitch;
    // The size reported is that of the locked area: the rectangle {10, 20, 74, 52} gives 64 x 32.
    // Without a rectangle it is the texture size, not the image size.
    if (w) *w = rect ? static_cast<uint32_t>(rect->right - rect->left) : width;
    if (h) *h = rect ? static_cast<uint32_t>(rect->bottom - rect->top) : height;
    if (f) *f = format;
    return true;
}

void CTexture::Unlock() {
    if (!locked) return;
    // Must choose the same object as Lock did, so pool may not change while the texture is locked.
    gpu::Texture* t = pool == gpu::POOL_DEFAULT ? baseTexture : texture;
    if (t) t->UnlockRect(0);
    locked = 0;
}

// Sends the system-memory copy to the device texture, and does nothing unless both exist. Direct3D
// copies only regions marked dirty, so the whole texture is marked first.
void CTexture::UpdateTexture() {
    if (!texture || !baseTexture) return;
    baseTexture->AddDirtyRect(nullptr);
    texture->AddDirtyRect(nullptr);
    gpu::Result r = Game3D::device->UpdateTexture(baseTexture, texture);
    if (gpu::failed(r)) log_line_red("UpdateTexture() に失敗しました [ %s ]", Game3D::GetErrorText(r));
}

bool CTexture::CopyFrom() {
    // Only render targets are read back, because GetRenderTargetData accepts no other source. For
    // the rest the copy in memory is left untouched.
    if (!texture || !baseTexture || restoreKind != 0) return false;
    gpu::Surface* src = nullptr;
    gpu::Surface* dst = nullptr;
    gpu::Result r = texture->GetSurfaceLevel(0, &src);
    if (gpu::succeeded(r)) r = baseTexture->GetSurfaceLevel(0, &dst);
    if (gpu::failed(r)) {
        LogRed("サーフェイスの取得に失敗 [%s]", Game3D::GetErrorText(r));
        LogBreak();
        // Only src can be held at this point, since a failed second call leaves dst null.
        drop(src);
        return false;
    }
    r = Game3D::device->GetRenderTargetData(src, dst);
    drop(src);
    drop(dst);
    if (gpu::failed(r)) {
        LogRed("テクスチャのコピー処理に失敗 [%s]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    return true;
}

bool CTexture::StretchCopy(const gpu::Rect* dst_rect, CTexture* source, const gpu::Rect* src_rect, bool scale) {
    gpu::Surface* dst = GetSurfaceLevel();
    gpu::Surface* src = source ? source->GetSurfaceLevel() : nullptr;
    bool ok = false;
    // Both rectangles are required here, unlike in CSurface::StretchCopy. The image sizes must not
    // be zero because the scaling divides by them.
    if (dst && src && dst_rect && src_rect && imageInfo.Width && imageInfo.Height && source->imageInfo.Width &&
        source->imageInfo.Height) {
        gpu::Rect d = *dst_rect, s = *src_rect;
        if (scale) {
            // Converts image coordinates to texture coordinates: x = 100 in an image 200 wide on a
            // texture 256 wide gives 100 * 256 / 200 = 128. The arithmetic is unsigned and rounds
            // down, so coordinates must not be negative.
            auto sx = [](int32_t v, uint32_t num, uint32_t den) {
                return static_cast<int32_t>(static_cast<uint32_t>(v) * num / den);
            };
            d = {sx(d.left, width, imageInfo.Width), sx(d.top, height, imageInfo.Height),
                 sx(d.right, width, imageInfo.Width), sx(d.bottom, height, imageInfo.Height)};
            s = {sx(s.left, source->width, source->imageInfo.Width),
                 sx(s.top, source->height, source->imageInfo.Height),
                 sx(s.right, source->width, source->imageInfo.Width),
                 sx(s.bottom, source->height, source->imageInfo.Height)};
        }
        // Devices differ in the filters they accept for StretchRect, so the smoothest is tried
        // first and the first success ends the loop.
        for (gpu::TextureFilter f : {gpu::TEXF_LINEAR, gpu::TEXF_POINT, gpu::TEXF_NONE}) {
            if (gpu::succeeded(Game3D::device->StretchRect(src, &s, dst, &d, f))) {
                ok = true;
                break;
            }
        }
    }
    // Either surface may be null if its lookup failed, and drop accepts that, so this point serves
    // all outcomes.
    drop(dst);
    drop(src);
    return ok;
}

// The colour is given as 0xAARRGGBB and converted to the texture's format. If Lock fails, nothing
// is changed.
void CTexture::Fill(uint32_t color) {
    void* bits = nullptr;
    int32_t pitch = 0;
    uint32_t h = 0;
    gpu::Format f = gpu::FMT_UNKNOWN;
    if (!Lock(nullptr, &bits, &pitch, nullptr, &h, &f)) return;
    uint32_t a = color >> 24, r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    uint32_t p = 0, word = 0;
    switch (f) {
    case gpu::FMT_A8R8G8B8:
    case gpu::FMT_X8R8G8B8:
        word = color;
        break;
    case gpu::FMT_R5G6B5:
        // Each channel keeps its top bits, and the 16-bit pixel is then doubled so that one 32-bit
        // write covers two pixels. Colour 0xFFFF8000 gives 0xF800 | 0x0400 = 0xFC00 and the word
        // 0xFC00FC00.
        p = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        word = p | (p << 16);
        break;
    case gpu::FMT_X1R5G5B5:
    case gpu::FMT_A1R5G5B5:
        // Alpha shrinks to one bit: 128 and above count as opaque, 127 and below as clear.
        p = ((a > 127 ? 1u : 0u) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        word = p | (p << 16);
        break;
    case gpu::FMT_A4R4G4B4:
    case gpu::FMT_X4R4G4B4:
        p = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
        word = p | (p << 16);
        break;
    default:
        // Formats not listed above are filled with zero bytes, whatever the colour.
        word = 0;
        break;
    }
    uint8_t* row = static_cast<uint8_t*>(bits);
    // Rows are filled over their whole pitch, padding included, which is allowed because the full
    // level is locked. The test x + 4 <= pitch keeps the last write inside the row.
    for (uint32_t y = 0; y < h; ++y, row += pitch)
        for (int32_t x = 0; x + 4 <= pitch; x += 4) std::memcpy(row + x, &word, 4);
    // The order matters: the device cannot copy from a texture that is still locked.
    Unlock();
    UpdateTexture();
}

// Drawing goes to the system-memory copy when there is one, and then shows on the device texture
// only after UpdateTexture. Each successful call needs a ReleaseDC with the same context.
bool CTexture::GetDC(void** dc) {
    gpu::Surface* s = GetBaseSurface();
    if (!s) return false;
    bool ok = gpu::succeeded(s->GetDC(dc));
    s->Release();
    return ok;
}

void CTexture::ReleaseDC(void* dc) {
    // GetDC keeps no surface pointer, so level 0 is looked up again. It belongs to the same
    // texture object as long as baseTexture and pool have not changed in between.
    gpu::Surface* s = GetBaseSurface();
    if (!s) return;
    s->ReleaseDC(dc);
    s->Release();
}

// A surface returned from here carries a reference that the caller must release.
gpu::Surface* CTexture::GetSurfaceLevel() {
    if (!texture) return nullptr;
    gpu::Surface* s = nullptr;
    gpu::Result r = texture->GetSurfaceLevel(0, &s);
    if (gpu::failed(r)) {
        LogRed("texture get surfacelevel 失敗 [%s]", Game3D::GetErrorText(r));
        LogBreak();
        return nullptr;
    }
    return s;
}

// Answers the surface the CPU may work on: level 0 of the system-memory copy, or of the texture
// itself when it is managed. A default-pool texture without a copy gives null. The caller releases
// the result.
gpu::Surface* CTexture::GetBaseSurface() {
    if (baseTexture) {
        gpu::Surface* s = nullptr;
        return gpu::succeeded(baseTexture->GetSurfaceLevel(0, &s)) ? s : nullptr;
    }
    return pool == gpu::POOL_MANAGED ? GetSurfaceLevel() : nullptr;
}

// Adds a reference for the caller, who must release it. The answer is null between a device loss
// and the reset for a default-pool texture.
gpu::Texture* CTexture::GetTexture() {
    if (texture) texture->AddRef();
    return texture;
}

// Follows the same choice as GetBaseSurface, and adds a reference that the caller must release.
gpu::Texture* CTexture::GetBaseTexture() {
    if (baseTexture) {
        baseTexture->AddRef();
        return baseTexture;
    }
    return pool == gpu::POOL_MANAGED ? GetTexture() : nullptr;
}

bool CTexture::SaveToFile(const char* path, gpu::ImageFileFormat file_format) {
    if (!texture) return false;
    // Refreshes the copy of a render target, because the file is written from baseTexture. A
    // texture without that copy answers false.
    CopyFrom();
    if (!baseTexture) return false;
    return gpu::succeeded(gpu::SaveTextureToFile(path, file_format, baseTexture, nullptr));
}

bool CTexture::SetRenderTarget() {
    if (!texture) return false;
    gpu::Surface* s = GetSurfaceLevel();
    if (!s) return false;
    gpu::Result r = Game3D::device->SetRenderTarget(0, s);
    if (gpu::failed(r)) {
        LogRed("tex set render target 失敗 [%x][%s]", static_cast<unsigned>(reinterpret_cast<uintptr_t>(s)),
               Game3D::GetErrorText(r));
        LogBreak();
    }
    // The device holds its own reference to a bound render target, so ours can go whether or not
    // the call succeeded.
    s->Release();
    return gpu::succeeded(r);
}

void CTexture::OnLostDevice() {
    // Direct3D refuses a reset while default-pool resources exist. Textures in the other pools
    // survive it and are kept.
    if (pool == gpu::POOL_DEFAULT) release_texture();
}

void CTexture::OnResetDevice() {
    if (pool != gpu::POOL_DEFAULT) return;
    gpu::Result r = gpu::OK;
    if (restoreKind == 0) {
        // A render target comes back without its former pixels and has to be drawn again.
        r = Game3D::device->CreateTexture(width, height, 1, gpu::USAGE_RENDERTARGET, format, gpu::POOL_DEFAULT,
                                          &texture);
    } else {
        r = Game3D::device->CreateTexture(width, height, 1, 0, format, gpu::POOL_DEFAULT, &texture);
        // Refills the new texture from the system-memory copy. Without such a copy the call does
        // nothing, and the content has to be supplied again.
        if (gpu::succeeded(r)) UpdateTexture();
    }
    if (gpu::failed(r)) log_line_red("テクスチャの生成に失敗しました [ %s ]", Game3D::GetErrorText(r));
}

// --- CTextureMgr ---------------------------------------------------------------------------------------------------

namespace {

// A new texture on the manager made by the creation; null (and destroyed) when it fails.
template <typename Make> CTexture* make_texture(CTextureMgr* mgr, Make make) {
    auto* t = new CTexture(mgr);
    if (!make(t)) {
        t->Release();
        return nullptr;
    }
    return t;
}

// The manager passes the size that was asked for, so the name can differ from the real texture: a
// request for 300 x 200 is named [300x200] even if the texture is 512 x 256.
void name_texture(CTexture* t, const char* kind, uint32_t w, uint32_t h, gpu::Format f) {
    char name[kObjectNameSize];
    std::snprintf(name, sizeof(name), "%s [%dx%d] %s", kind, static_cast<int>(w), static_cast<int>(h),
                  Game3D::GetFormatName(f));
    t->SetName(name);
}

// The cast is unchecked and relies on every object held by this manager being a CTexture.
CTexture* find_texture(CTextureMgr* mgr, const char* key) {
    return static_cast<CTexture*>(mgr->FindByName(key));
}

} // namespace

CTexture* CTextureMgr::Create(uint32_t w, uint32_t h, uint32_t format_class) {
    CTexture* t = make_texture(this, [&](CTexture* x) { return x->Create(w, h, format_class); });
    if (t) name_texture(t, "OFFSCREEN", w, h, t->format);
    return t;
}

CTexture* CTextureMgr::CreateEx(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, gpu::Format f, gpu::Pool p) {
    CTexture* t = make_texture(this, [&](CTexture* x) { return x->CreateEx(w, h, levels, usage, f, p); });
    if (t) name_texture(t, "OFFSCREEN_EX", w, h, f);
    return t;
}

CTexture* CTextureMgr::CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format_class) {
    CTexture* t = make_texture(this, [&](CTexture* x) { return x->CreateRenderTarget(w, h, format_class); });
    if (t) name_texture(t, "RENDER_TARGET", w, h, t->format);
    return t;
}

CTexture* CTextureMgr::CreateCopy(CTexture* source) {
    // Tested here because CTexture::CreateCopy reads from the source at once.
    if (!source) return nullptr;
    CTexture* t = make_texture(this, [&](CTexture* x) { return x->CreateCopy(source); });
    if (t) name_texture(t, "RENDER_TARGET", source->width, source->height, source->format);
    return t;
}

CTexture* CTextureMgr::CreateFromQIM(const char* path, const char* entry, uint32_t format_class) {
    char resolved[260];
    if (!FileResolvePath(resolved, path)) return nullptr;
    char key[kObjectNameSize];
    // snprintf returns the length the full text would need, so this catches a key that was cut.
    // Such a key is refused, since two entries with a long common start could otherwise share one
    // name.
    if (std::snprintf(key, sizeof(key), "%s[%s]", resolved, entry) >= static_cast<int>(sizeof(key))) return nullptr;
    // The key holds only path and entry, so a request with another format class still gets the
    // texture that was loaded first.
    if (CTexture* found = find_texture(this, key)) return found;
    CTexture* t = make_texture(this, [&](CTexture* x) { return x->CreateFromQIM(resolved, entry, format_class); });
    if (t) t->SetName(key);
    return t;
}

CTexture* CTextureMgr::CreateFromFile(const char* path, uint32_t format_class, uint32_t color_key) {
    char resolved[260];
    if (!FileResolvePath(resolved, path)) return nullptr;
    // A texture already loaded from this path is reused, and the format class and colour key of
    // the new request are then ignored.
    if (CTexture* found = find_texture(this, resolved)) return found;
    CTexture* t = make_texture(this, [&](CTexture* x) { return x->CreateFromFile(path, format_class, color_key); });
    // Named only after a successful load, so a failed one cannot be found by a later request.
    if (t) t->SetName(resolved);
    return t;
}

CTexture* CTextureMgr::CreateFromMemory(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key,
                                        bool default_pool) {
    // Bytes in memory have no path to serve as a key, so nothing is looked up and each call makes
    // a new, unnamed texture.
    return make_texture(
        this, [&](CTexture* x) { return x->CreateFromMemory(bytes, size, format_class, color_key, default_pool); });
}

CTexture* LoadTextureFileLocked(const char* path, uint32_t format_class, uint32_t color_key) {
    if (!texture_mgr) return nullptr;
    // The lock covers both the lookup and the load. Otherwise two threads using this function for
    // one path could both miss it and load it twice.
    CSectionLock guard(texture_lock);
    return texture_mgr->CreateFromFile(path, format_class, color_key);
}

CTexture* LoadTextureMemoryLocked(const void* bytes, uint32_t size, uint32_t format_class, uint32_t,
                                  bool default_pool) {
    if (!texture_mgr) return nullptr;
    CSectionLock guard(texture_lock);
    // The colour key argument is not used: 0 is passed on, so images loaded this way are not
    // keyed.
    return texture_mgr->CreateFromMemory(bytes, size, format_class, 0, default_pool);
}
