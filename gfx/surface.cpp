/*
 * Wraps device surfaces that live outside textures and rebuilds them when the device is lost. A
 * manager call allocates a CSurface, runs one of its creation methods and names the object only on
 * success. The creation methods record the size, the format class and two kind flags, and
 * OnResetDevice reads these back to make the surface again after OnLostDevice has dropped it. A
 * surface loaded from a file also keeps a system-memory copy, which outlives the loss and refills
 * the device surface.
 */
#include "gfx/surface.hpp"

#include <cstdio>

#include "gfx/game3d.hpp"
#include "platform/lock.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

namespace {

// The format must hold exactly one %s, which receives the text of the result code. LogBreak ends
// the line that the caller began.
void fail_line(const char* format, gpu::Result r) {
    LogRed(format, Game3D::GetErrorText(r));
    LogBreak();
}

// Takes the pointer by reference and clears it, so a second drop does nothing. The destructor
// depends on this, because OnLostDevice may already have dropped the surface.
void drop(gpu::Surface*& s) {
    if (s) s->Release();
    s = nullptr;
}

void success() {
    LogGreen("Success!");
    LogBreak();
}

} // namespace

CSurface::~CSurface() {
    LogRed("CSurface Destruct [%s]", name);
    LogBreak();
    drop(baseSurface);
    drop(surface);
}

// The fields are written only after the device call has succeeded, so a failed creation leaves
// them as they were. The surface pointer must be null on entry, because the device call stores
// into it without releasing what it held.
bool CSurface::create_sized(Kind kind, uint32_t w, uint32_t h, uint32_t format_class) {
    LogBlue("%s", kind == Kind::Offscreen      ? "CSurface::Create"
                  : kind == Kind::RenderTarget ? "CSurface::CreateRenderTarget"
                                               : "CSurface::CreateDepthStencil");
    gpu::Format f = Game3D::ChooseFormat(format_class, gpu::FMT_UNKNOWN);
    if (kind == Kind::DepthStencil)
        LogPrintf(" : SIZE [ %u x %u ] : FORMAT [ %s ] : ", w, h, Game3D::GetFormatName(f));
    else
        LogPrintf("[ %u x %u ] : [ %s ] : ", w, h, Game3D::GetFormatName(f));
    gpu::Result r;
    switch (kind) {
    case Kind::Offscreen:
        r = Game3D::device->CreateOffscreenPlainSurface(w, h, f, gpu::POOL_DEFAULT, &surface);
        break;
    case Kind::RenderTarget:
        r = Game3D::device->CreateRenderTarget(w, h, f, 0, 0, 1, &surface);
        break;
    default:
        r = Game3D::device->CreateDepthStencilSurface(w, h, f, 0, 0, 1, &surface);
        break;
    }
    if (gpu::failed(r)) {
        fail_line("サーフェイスの生成に失敗 [ %s ]", r);
        return false;
    }
    // Both the class and the chosen format are kept: on a reset, render targets and plain surfaces
    // run the class through ChooseFormat again, while a depth-stencil surface reuses
    // surfaceFormat.
    formatClass = format_class;
    format = surfaceFormat = f;
    width = w;
    height = h;
    // At most one flag is set. With both at zero, OnResetDevice takes its plain off-screen branch.
    renderTarget = kind == Kind::RenderTarget;
    depthStencil = kind == Kind::DepthStencil;
    success();
    return true;
}

bool CSurface::Create(uint32_t w, uint32_t h, uint32_t format_class) {
    return create_sized(Kind::Offscreen, w, h, format_class);
}
bool CSurface::CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format_class) {
    return create_sized(Kind::RenderTarget, w, h, format_class);
}
bool CSurface::CreateDepthStencil(uint32_t w, uint32_t h, uint32_t format_class) {
    return create_sized(Kind::DepthStencil, w, h, format_class);
}

bool CSurface::CreateVram(uint32_t, uint32_t, uint32_t format_class) {
    LogBlue("CSurface::CreateVram");
    gpu::Format f = Game3D::ChooseFormat(format_class, gpu::FMT_UNKNOWN);
    LogPrintf("[ %u x %u ] : [ %s ] : ", 1024u, 1024u, Game3D::GetFormatName(f));
    // Direct3D 9 copies the front buffer only into a system-memory surface in A8R8G8B8, so pool
    // and format are fixed here whatever the format class chooses.
    gpu::Result r =
        Game3D::device->CreateOffscreenPlainSurface(1024, 1024, gpu::FMT_A8R8G8B8, gpu::POOL_SYSTEMMEM, &surface);
    if (gpu::failed(r)) {
        fail_line("Vramサーフェイスの生成に失敗 [ %s ]", r);
        return false;
    }
    r = Game3D::device->GetFrontBufferData(0, surface);
    if (gpu::failed(r)) {
        fail_line("Vram Get サーフェイスの生成に失敗 [ %s ]", r);
        return false;
    }
    format = surfaceFormat = f;
    formatClass = format_class;
    width = height = 1024;
    renderTarget = depthStencil = 0;
    success();
    return true;
}

bool CSurface::CreateFromFile(const char* path, uint32_t format_class) {
    LogBlue("CSurface::CreateFromFile");
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // Only this exit skips FreeFile. Once the file is loaded, success and failure alike run down
    // to it.
    if (!LoadFile(path, &data, &size)) return false;
    bool ok = false;
    // Must come before the rest: it fills imageInfo, which gives the surface size here and the
    // source rectangle in LoadFromMemory.
    if (GetImageInfo(data, size)) {
        gpu::Format f = Game3D::ChooseFormat(format_class, gpu::FMT_UNKNOWN);
        uint32_t w = imageInfo.Width, h = imageInfo.Height;
        LogPrintf("[ %u x %u ] : [ %s ] : ", w, h, Game3D::GetFormatName(f));
        gpu::Result r = Game3D::device->CreateOffscreenPlainSurface(w, h, f, gpu::POOL_SYSTEMMEM, &baseSurface);
        // Runs only if the first creation worked, so the single check below covers both and r
        // holds the first error. A surface made before a failure stays on the object until its
        // destructor drops it.
        if (gpu::succeeded(r)) r = Game3D::device->CreateOffscreenPlainSurface(w, h, f, gpu::POOL_DEFAULT, &surface);
        if (gpu::failed(r)) {
            fail_line("サーフェイスの生成に失敗 [ %s ]", r);
        } else if (gpu::failed(r = LoadFromMemory(baseSurface, data, size, w, h, 0))) {
            fail_line("画像の読み込みに失敗しました [ %s ]", r);
        } else {
            // UpdateSurface needs a system-memory source and a default-pool target of the same
            // format, which is why both surfaces were created with f. The null arguments select
            // the whole surface.
            Game3D::device->UpdateSurface(baseSurface, nullptr, surface, nullptr);
            formatClass = format_class;
            format = surfaceFormat = f;
            width = w;
            height = h;
            renderTarget = depthStencil = 0;
            success();
            ok = true;
        }
    }
    FreeFile(data);
    return ok;
}

bool CSurface::StretchCopy(const gpu::Rect* dst_rect, CSurface* source, const gpu::Rect* src_rect) {
    if (!source || !surface || !source->surface) return false;
    // The rectangles are copied because ClipRects changes them in place, and the caller's own must
    // stay as they are. A null rectangle on a 640 x 480 surface becomes {0, 0, 640, 480}.
    gpu::Rect d = dst_rect ? *dst_rect : gpu::Rect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    gpu::Rect s = src_rect ? *src_rect
                           : gpu::Rect{0, 0, static_cast<int32_t>(source->width), static_cast<int32_t>(source->height)};
    if (!Game3D::ClipRects(&d, &s)) return false;
    // Linear filtering is tried first. If the device refuses it for this pair of surfaces, the
    // copy is tried again without a filter.
    for (gpu::TextureFilter f : {gpu::TEXF_LINEAR, gpu::TEXF_NONE})
        if (gpu::succeeded(Game3D::device->StretchRect(source->surface, &s, surface, &d, f))) return true;
    return false;
}

// A context obtained here must be given back through ReleaseDC. The answer is null when there is
// no surface or the device refuses.
void* CSurface::GetDC() {
    void* dc = nullptr;
    if (!surface || gpu::failed(surface->GetDC(&dc))) return nullptr;
    return dc;
}

void CSurface::ReleaseDC(void* dc) {
    if (dc && surface) surface->ReleaseDC(dc);
}

// The caller receives its own reference and must release it. Without a surface, null is stored.
void CSurface::GetSurface(gpu::Surface** out) {
    if (surface) surface->AddRef();
    *out = surface;
}

bool CSurface::SetRenderTarget() {
    return surface && gpu::succeeded(Game3D::device->SetRenderTarget(0, surface));
}

// A null surface is passed on as well, which in Direct3D 9 unbinds the depth-stencil buffer.
bool CSurface::SetDepthStencil() {
    Game3D::device->SetDepthStencilSurface(surface);
    return true;
}

// Default-pool resources must be gone before the device can be reset. baseSurface is in system
// memory and stays, so OnResetDevice can copy from it.
void CSurface::OnLostDevice() {
    drop(surface);
}

void CSurface::OnResetDevice() {
    gpu::Result r;
    if (renderTarget) {
        r = Game3D::device->CreateRenderTarget(width, height, Game3D::ChooseFormat(formatClass, gpu::FMT_UNKNOWN), 0, 0,
                                               1, &surface);
    } else if (depthStencil) {
        r = Game3D::device->CreateDepthStencilSurface(width, height, surfaceFormat, 0, 0, 1, &surface);
    } else {
        r = Game3D::device->CreateOffscreenPlainSurface(
            width, height, Game3D::ChooseFormat(formatClass, gpu::FMT_UNKNOWN), gpu::POOL_DEFAULT, &surface);
        // Only a surface with a base copy gets its pixels back. The others return with the right
        // size and format but without their former content.
        if (gpu::succeeded(r) && baseSurface) Game3D::device->UpdateSurface(baseSurface, nullptr, surface, nullptr);
    }
    if (gpu::failed(r)) fail_line("サーフェイスのリストアに失敗 [ %s ]", r);
}

// --- CSurfaceMgr ---------------------------------------------------------------------------------------------------

namespace {

// On failure the half-made object is released and the caller gets null, so no caller sees a
// surface whose creation failed.
template <typename Make> CSurface* make_surface(CSurfaceMgr* mgr, const char* name, Make make) {
    auto* s = new CSurface(mgr);
    if (!make(s)) {
        s->Release();
        return nullptr;
    }
    s->SetName(name);
    return s;
}

// For 256 x 128 and kind OFFSCREEN the name is "OFFSCREEN [256x128] " followed by the format name.
// snprintf cuts a longer text to the buffer and still terminates it.
void sized_name(char (&out)[kObjectNameSize], const char* kind, uint32_t w, uint32_t h, uint32_t format_class) {
    std::snprintf(out, sizeof(out), "%s [%dx%d] %s", kind, static_cast<int>(w), static_cast<int>(h),
                  Game3D::GetFormatName(Game3D::ChooseFormat(format_class, gpu::FMT_UNKNOWN)));
}

using SizedCreation = bool (CSurface::*)(uint32_t, uint32_t, uint32_t);

// A surface of a size, named by its kind, size and the format its class chooses.
CSurface* make_sized(CSurfaceMgr* mgr, const char* kind, SizedCreation make, uint32_t w, uint32_t h,
                     uint32_t format_class) {
    char n[kObjectNameSize];
    sized_name(n, kind, w, h, format_class);
    return make_surface(mgr, n, [&](CSurface* s) { return (s->*make)(w, h, format_class); });
}

} // namespace

CSurface* CSurfaceMgr::Create(uint32_t w, uint32_t h, uint32_t format_class) {
    return make_sized(this, "OFFSCREEN", &CSurface::Create, w, h, format_class);
}

CSurface* CSurfaceMgr::CreateVram(uint32_t w, uint32_t h, uint32_t format_class) {
    return make_sized(this, "OFFSCREEN", &CSurface::CreateVram, w, h, format_class);
}

// The resolved path serves both for opening the file and as the object's name. There is no lookup
// by name first, so loading one path twice makes two surfaces.
CSurface* CSurfaceMgr::CreateFromFile(const char* path, uint32_t format_class) {
    char resolved[260];
    if (!FileResolvePath(resolved, path)) return nullptr;
    return make_surface(this, resolved, [&](CSurface* s) { return s->CreateFromFile(resolved, format_class); });
}

CSurface* CSurfaceMgr::CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format_class) {
    return make_sized(this, "RENDER_TARGET", &CSurface::CreateRenderTarget, w, h, format_class);
}

CSurface* CSurfaceMgr::CreateDepthStencil(uint32_t w, uint32_t h, uint32_t format_class) {
    return make_sized(this, "DEPTH_STENCIL", &CSurface::CreateDepthStencil, w, h, format_class);
}
